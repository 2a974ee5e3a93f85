#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kalder {

// How far apart the animals look, to players with normal colour vision and to players with
// protanopia, deuteranopia or tritanopia. Colour blindness is simulated with Machado, Oliveira
// and Fernandes' matrices (full severity) in linear RGB, colours are compared in CIELAB with
// CIEDE2000. Used by the baker's colour-vision report and by the assets tests on the baked sheet.
namespace ColourDistance {

enum Vision : int { Normal, Protanopia, Deuteranopia, Tritanopia, VisionCount };
const char* VisionName(int vision);

struct Rgb {
    double r = 0, g = 0, b = 0;  // linear light, 0..1
};
struct Lab {
    double l = 0, a = 0, b = 0;
};

double LinearFromSrgb(double v);  // 0..1 both ways
double SrgbFromLinear(double v);
Rgb Simulate(int vision, const Rgb& c);
Lab LabFromLinear(const Rgb& c);  // D65 white
double DeltaE2000(const Lab& x, const Lab& y);

// One animal as a player takes it in at a glance: the colour of its body and its outline shape.
// The body is the opaque part of the picture shrunk by kRim pixels, so the dark outline every
// animal shares (and the glow outside it) does not pull every colour towards the same brown;
// the inner lines, eyes, stripes and patches stay in, as they make up the coat's colour.
struct AnimalLook {
    Rgb body;                    // alpha-weighted mean, linear light
    std::vector<uint8_t> shape;  // size * size, 1 where the picture is at least half opaque
    int size = 0;
};
constexpr int kRim = 3;
// rgba: straight (not premultiplied) 8-bit RGBA rows of `stride` pixels; the cell's top left at (x, y).
AnimalLook MeasureAnimal(const uint8_t* rgba, int stride, int x, int y, int size);
// 1 - intersection over union of the two outlines: 0 for the same shape, 1 for no overlap.
double SilhouetteDifference(const AnimalLook& p, const AnimalLook& q);

// Two animals stay apart when their bodies differ by at least kApartDeltaE in every kind of vision.
// Animals of clearly different outline (silhouette difference at least kShapeApart) are told apart
// by shape too, and need kApartDeltaEByShape. See the definitions for why these numbers.
extern const double kApartDeltaE, kShapeApart, kApartDeltaEByShape;

struct PairVerdict {
    int a = 0, b = 0;
    std::array<double, VisionCount> deltaE{};
    double silhouette = 0;
    double needed = 0;  // the colour difference this pair needs
    int worstVision = 0;
    double Margin() const { return deltaE[size_t(worstVision)] - needed; }
    bool Apart() const { return Margin() >= 0; }
};

// Every pair of the looks, the closest (smallest margin) first.
std::vector<PairVerdict> JudgePairs(const std::vector<AnimalLook>& looks);

}  // namespace ColourDistance
}  // namespace Kalder
