// Colour-vision check: how the art looks to players with protanopia, deuteranopia or tritanopia.
//   orrin_bake colourvision RUNTIME SHEET.png OUTDIR
// writes SHEET_protanopia.png, ..._deuteranopia.png and ..._tritanopia.png into OUTDIR, and prints,
// for every pair of animals, how far apart they stay in each kind of vision, closest pairs first.
#include "Jobs.h"

#include "Canvas.h"
#include "ImageWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace Kalder {

namespace {

namespace fs = std::filesystem;

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), full severity, applied to linear RGB.
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double ToSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

struct Lab {
    double l = 0, a = 0, b = 0;
};

// Simulated colour of one straight sRGB pixel, as linear RGB.
std::array<double, 3> Simulate(const Matrix& m, const uint8_t* p) {
    const double c[3] = {ToLinear(p[0] / 255.0), ToLinear(p[1] / 255.0), ToLinear(p[2] / 255.0)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[size_t(i)] = std::clamp(m[size_t(i)][0] * c[0] + m[size_t(i)][1] * c[1] + m[size_t(i)][2] * c[2], 0.0, 1.0);
    return out;
}

Lab ToLab(const std::array<double, 3>& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Lab& p, const Lab& q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// How far apart two animal cells look: the mean colour difference, pixel by pixel, of the two
// pictures laid on the board's dark backdrop. It grows with both colour and silhouette.
double CellDistance(const std::vector<uint8_t>& rgba, int stride, int ax, int bx, const Matrix& m) {
    const uint8_t backdrop[4] = {40, 52, 80, 255};
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * stride + ax + x) * 4];
            const uint8_t* q = &rgba[(size_t(y) * stride + bx + x) * 4];
            if (p[3] < 128 && q[3] < 128) continue;
            sum += Distance(ToLab(Simulate(m, p[3] < 128 ? backdrop : p)), ToLab(Simulate(m, q[3] < 128 ? backdrop : q)));
            ++n;
        }
    return n ? sum / n : 0;
}

void WriteSimulated(const Canvas& sheet, const Matrix& m, const std::string& path) {
    std::vector<uint8_t> rgba = sheet.ToRgba();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const std::array<double, 3> c = Simulate(m, &rgba[i]);
        for (int k = 0; k < 3; ++k) rgba[i + size_t(k)] = uint8_t(std::lround(ToSrgb(c[size_t(k)]) * 255));
    }
    ImageWriter::WritePng(path, sheet.Width(), sheet.Height(), rgba);
}

const char* const kAnimals[13] = {"pig",   "lion",  "frog",   "elephant", "cow", "hippo", "zebra",
                                  "monkey", "mouse", "beaver", "gator",    "dog", "cat"};

}  // namespace

void CheckColourVision(const std::string& runtime, const std::string& sheetPath, const std::string& outDir) {
    fs::create_directories(outDir);
    const Canvas sheet = Canvas::FromPng(sheetPath);
    const std::string stem = fs::path(sheetPath).stem().string();
    for (const Vision& v : kVisions)
        if (std::string(v.name) != "normal") WriteSimulated(sheet, v.m, outDir + "/" + stem + "_" + v.name + ".png");

    // The resting row of the animal sheet, pair by pair.
    const Canvas animals = Canvas::FromPng(runtime + "/images/animals.png");
    const std::vector<uint8_t> rgba = animals.ToRgba();
    struct Pair {
        int a, b;
        double distance[4];
        double worst;
    };
    std::vector<Pair> pairs;
    for (int a = 0; a < 13; ++a)
        for (int b = a + 1; b < 13; ++b) {
            Pair p{a, b, {}, 1e9};
            for (int k = 0; k < 4; ++k) {
                p.distance[k] = CellDistance(rgba, animals.Width(), a * 50, b * 50, kVisions[k].m);
                p.worst = std::min(p.worst, p.distance[k]);
            }
            pairs.push_back(p);
        }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) { return p.worst < q.worst; });
    std::printf("%-18s %8s %8s %8s %8s   (mean CIELAB difference of the two pictures)\n", "pair", "normal",
                "protan", "deutan", "tritan");
    for (const Pair& p : pairs) {
        const std::string name = std::string(kAnimals[p.a]) + "/" + kAnimals[p.b];
        std::printf("%-18s %8.1f %8.1f %8.1f %8.1f\n", name.c_str(), p.distance[0], p.distance[1], p.distance[2],
                    p.distance[3]);
    }
}

}  // namespace Kalder
