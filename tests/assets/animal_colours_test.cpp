// The animals on the baked sheet stay apart for every player: first the measure (colour blindness
// simulated, CIEDE2000, an animal's body colour and outline), then the sheet's thirteen animals
// pair by pair in normal vision and with protanopia, deuteranopia and tritanopia.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ColourDistance.h"
#include "graphics/ImageLoader.h"

namespace {

namespace cd = Kalder::ColourDistance;

// Sharma, Wu and Dalal's test data for CIEDE2000: hue wrap-around, the blue region's rotation term,
// near-neutral and dark pairs.
TEST(ColourDistance, DeltaE2000MatchesThePublishedPairs) {
    struct Case {
        cd::Lab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(cd::DeltaE2000(c.x, c.y), c.expected, 1e-4) << c.x.l << " " << c.x.a << " " << c.x.b;
        EXPECT_NEAR(cd::DeltaE2000(c.y, c.x), c.expected, 1e-4) << "not symmetric";
    }
}

// Greys look the same to everyone; a red and a green of one lightness fall together for the two
// red-green visions and stay apart for the others.
TEST(ColourDistance, SimulationKeepsGreysAndMergesRedWithGreen) {
    const cd::Rgb red{cd::LinearFromSrgb(0.80), cd::LinearFromSrgb(0.33), cd::LinearFromSrgb(0.20)};
    const cd::Rgb green{cd::LinearFromSrgb(0.43), cd::LinearFromSrgb(0.48), cd::LinearFromSrgb(0.14)};
    for (int v = 0; v < cd::VisionCount; ++v) {
        SCOPED_TRACE(cd::VisionName(v));
        for (double grey : {0.05, 0.3, 1.0}) {
            const cd::Rgb s = cd::Simulate(v, {grey, grey, grey});
            EXPECT_NEAR(s.r, grey, 2e-3);
            EXPECT_NEAR(s.g, grey, 2e-3);
            EXPECT_NEAR(s.b, grey, 2e-3);
        }
        const double apart = cd::DeltaE2000(cd::LabFromLinear(cd::Simulate(v, red)), cd::LabFromLinear(cd::Simulate(v, green)));
        if (v == cd::Protanopia || v == cd::Deuteranopia)
            EXPECT_LT(apart, 10);
        else
            EXPECT_GT(apart, 20);
    }
}

// A 50-pixel cell holding a disc of one colour inside a dark ring, centred at (cx, cy).
std::vector<uint8_t> RingedDisc(int cx, int cy, const uint8_t colour[3]) {
    std::vector<uint8_t> rgba(50 * 50 * 4, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            uint8_t* p = &rgba[size_t(y * 50 + x) * 4];
            if (d2 <= 18 * 18) std::memcpy(p, colour, 3), p[3] = 255;
            if (d2 > 16 * 16 && d2 <= 18 * 18) p[0] = 0x2b, p[1] = 0x1d, p[2] = 0x16;  // the outline
            if (d2 > 18 * 18 && d2 <= 21 * 21) p[0] = p[1] = p[2] = 255, p[3] = 60;  // the glow
        }
    return rgba;
}

TEST(ColourDistance, AnAnimalsBodyLeavesItsOutlineAndGlowOut) {
    const uint8_t pink[3] = {240, 150, 160};
    const std::vector<uint8_t> disc = RingedDisc(25, 25, pink);
    const cd::AnimalLook look = cd::MeasureAnimal(disc.data(), 50, 0, 0, 50);
    EXPECT_NEAR(look.body.r, cd::LinearFromSrgb(240 / 255.0), 1e-9);
    EXPECT_NEAR(look.body.g, cd::LinearFromSrgb(150 / 255.0), 1e-9);
    EXPECT_NEAR(look.body.b, cd::LinearFromSrgb(160 / 255.0), 1e-9);

    EXPECT_EQ(cd::SilhouetteDifference(look, look), 0);
    const std::vector<uint8_t> moved = RingedDisc(33, 25, pink);
    const double apart = cd::SilhouetteDifference(look, cd::MeasureAnimal(moved.data(), 50, 0, 0, 50));
    EXPECT_GT(apart, 0.3);
    EXPECT_LT(apart, 0.6);
}

TEST(BakedAnimals, EveryPairStaysApartInEveryVision) {
    const char* const names[13] = {"pig",    "lion",  "frog",   "elephant", "cow", "hippo", "zebra",
                                   "monkey", "mouse", "beaver", "gator",    "dog", "cat"};
    auto sheet = Kalder::ReadPngImage(std::string(ORRIN_RUNTIME_DIR) + "/images/animals.png");
    ASSERT_TRUE(sheet);
    ASSERT_GE(sheet->width, 13 * 50);
    const auto* rgba = reinterpret_cast<const uint8_t*>(sheet->bits.get());
    std::vector<cd::AnimalLook> looks;
    for (int a = 0; a < 13; ++a) looks.push_back(cd::MeasureAnimal(rgba, sheet->width, a * 50, 0, 50));
    for (const cd::PairVerdict& p : cd::JudgePairs(looks))
        EXPECT_TRUE(p.Apart()) << names[p.a] << "/" << names[p.b] << ": " << p.deltaE[size_t(p.worstVision)]
                               << " in " << cd::VisionName(p.worstVision) << ", needs " << p.needed
                               << " (shapes differ by " << p.silhouette << ")";
}

}  // namespace
