#include "ColourDistance.h"

#include <algorithm>
#include <cmath>

namespace Kalder::ColourDistance {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
const Matrix kMatrices[VisionCount] = {
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

// CIEDE2000 calls a difference of about 1 just noticeable, and 2 to 3 plain at a glance, for two
// large patches side by side. An animal is a small target (50 pixels, about a degree and a half
// at arm's length) and the player matches it against one seen a moment ago elsewhere on the
// board; both shrink what is told apart (a small field loses most along the blue-yellow axis,
// as if with a touch of tritanopia). Twelve keeps a pair in different colour names (grey against pink, tan
// against gold) for all four visions. Two animals whose outlines overlap by less than three
// quarters (ears against none, a snout against a round face) are told apart partly by shape, and
// need a colour step still plain at a glance, eight, on top.
const double kApartDeltaE = 12;
const double kShapeApart = 0.25;
const double kApartDeltaEByShape = 8;

const char* VisionName(int vision) {
    static const char* const names[VisionCount] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
    return vision >= 0 && vision < VisionCount ? names[vision] : "";
}

double LinearFromSrgb(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double SrgbFromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

Rgb Simulate(int vision, const Rgb& c) {
    const Matrix& m = kMatrices[std::clamp(vision, 0, VisionCount - 1)];
    auto row = [&](int i) {
        const auto& r = m[size_t(i)];
        return std::clamp(r[0] * c.r + r[1] * c.g + r[2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

Lab LabFromLinear(const Rgb& c) {
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Sharma, Wu and Dalal's formulation, hue angles in degrees.
double DeltaE2000(const Lab& x, const Lab& y) {
    const double pow25to7 = 6103515625.0;
    const double cBar = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + pow25to7)));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1 = std::hypot(a1, x.b), c2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * 180 / kPi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);

    const double dL = y.l - x.l, dC = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));

    const double lBar = (x.l + y.l) / 2, cBarP = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
        else if (h1 + h2 < 360) hBar = (h1 + h2 + 360) / 2;
        else hBar = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) + 0.24 * std::cos(Radians(2 * hBar)) +
                     0.32 * std::cos(Radians(3 * hBar + 6)) - 0.20 * std::cos(Radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + pow25to7));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(std::max(0.0, l * l + c * c + h * h + rt * c * h));
}

AnimalLook MeasureAnimal(const uint8_t* rgba, int stride, int x0, int y0, int size) {
    AnimalLook look;
    look.size = size;
    look.shape.assign(size_t(size) * size_t(size), 0);
    auto pixel = [&](int x, int y) { return &rgba[(size_t(y0 + y) * size_t(stride) + size_t(x0 + x)) * 4]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) look.shape[size_t(y * size + x)] = pixel(x, y)[3] >= 128;
    auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && look.shape[size_t(y * size + x)]; };

    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool inside = true;
            for (int dy = -kRim; dy <= kRim && inside; ++dy)
                for (int dx = -kRim; dx <= kRim && inside; ++dx)
                    if (dx * dx + dy * dy <= kRim * kRim && !solid(x + dx, y + dy)) inside = false;
            if (!inside) continue;
            const uint8_t* p = pixel(x, y);
            const double w = p[3] / 255.0;
            r += w * LinearFromSrgb(p[0] / 255.0);
            g += w * LinearFromSrgb(p[1] / 255.0);
            b += w * LinearFromSrgb(p[2] / 255.0);
            weight += w;
        }
    if (weight > 0) look.body = {r / weight, g / weight, b / weight};
    return look;
}

double SilhouetteDifference(const AnimalLook& p, const AnimalLook& q) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < std::min(p.shape.size(), q.shape.size()); ++i) {
        both += p.shape[i] && q.shape[i];
        either += p.shape[i] || q.shape[i];
    }
    return either ? 1 - double(both) / double(either) : 0;
}

std::vector<PairVerdict> JudgePairs(const std::vector<AnimalLook>& looks) {
    std::vector<PairVerdict> pairs;
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            PairVerdict v;
            v.a = int(a);
            v.b = int(b);
            for (int k = 0; k < VisionCount; ++k) {
                v.deltaE[size_t(k)] = DeltaE2000(LabFromLinear(Simulate(k, looks[a].body)),
                                                 LabFromLinear(Simulate(k, looks[b].body)));
                if (v.deltaE[size_t(k)] < v.deltaE[size_t(v.worstVision)]) v.worstVision = k;
            }
            v.silhouette = SilhouetteDifference(looks[a], looks[b]);
            v.needed = v.silhouette >= kShapeApart ? kApartDeltaEByShape : kApartDeltaE;
            pairs.push_back(v);
        }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const PairVerdict& p, const PairVerdict& q) { return p.Margin() < q.Margin(); });
    return pairs;
}

}  // namespace Kalder::ColourDistance
