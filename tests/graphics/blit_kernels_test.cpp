// The blitters' row kernels: every instruction-set level this machine can run gives the plain level's
// bytes, and the plain level gives the general mask-and-shift rules' bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"

using namespace Kalder;
using kernels::SimdLevel;

namespace {
const platform::PixelFormat kXrgb{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};

uint32_t Px(int r, int g, int b, int a = 255) { return Color(r, g, b, a).ToPixel(); }

std::unique_ptr<DDInterface> Display(int w, int h) {
    auto dd = std::make_unique<DDInterface>(w, h);
    dd->SetOffscreenFormat(kXrgb);
    EXPECT_EQ(dd->Init(nullptr, true), RESULT_OK);
    return dd;
}

// Each test leaves the kernels at the level the program would choose.
class BlitKernels : public ::testing::Test {
protected:
    void TearDown() override { kernels::SetSimdLevel(kernels::BestSimdLevel()); }

    // The levels above plain that this build and processor run; the others are named in the log.
    static std::vector<SimdLevel> WiderLevels() {
        std::vector<SimdLevel> levels;
        for (SimdLevel level : kernels::kSimdLevels) {
            if (level == SimdLevel::Plain) continue;
            if (level <= kernels::BestSimdLevel())
                levels.push_back(level);
            else
                std::printf("not on this machine: %s\n", kernels::SimdLevelName(level));
        }
        return levels;
    }
};

TEST_F(BlitKernels, LevelsFollowTheProcessor) {
    // A fresh program runs the best level; one above it is refused and changes nothing.
    EXPECT_EQ(kernels::CurrentSimdLevel(), kernels::BestSimdLevel());
    for (SimdLevel level : kernels::kSimdLevels) {
        ASSERT_TRUE(kernels::SetSimdLevel(SimdLevel::Plain));
        EXPECT_EQ(kernels::SetSimdLevel(level), level <= kernels::BestSimdLevel()) << kernels::SimdLevelName(level);
        EXPECT_EQ(kernels::CurrentSimdLevel(), level <= kernels::BestSimdLevel() ? level : SimdLevel::Plain);
    }
    // A build that lost its x86 kernels would still pass every comparison below, only slower.
#if ORRIN_PORTABLE || !defined(__x86_64__)
    EXPECT_EQ(kernels::BestSimdLevel(), SimdLevel::Plain);
#else
    const SimdLevel expected = __builtin_cpu_supports("avx2")     ? SimdLevel::Avx2
                               : __builtin_cpu_supports("sse4.1") ? SimdLevel::Sse41
                                                                  : SimdLevel::Plain;
    EXPECT_EQ(kernels::BestSimdLevel(), expected);
#endif
}

TEST_F(BlitKernels, EveryLevelGivesThePlainBytes) {
    // Artwork as the blitters see it: premultiplied native values from a real image, in runs of
    // opaque, transparent and mixed pixels long enough for the wide kernels' whole-group shortcuts.
    std::mt19937 rng(7);
    const int n = 1003;
    std::vector<uint32_t> pixels;
    while (int(pixels.size()) < n) {
        const uint32_t kind = rng() % 3, run = 1 + rng() % 24;
        for (uint32_t k = 0; k < run; ++k) {
            uint32_t p = rng();
            if (kind == 0 || rng() % 4 == 0) p |= 0xFF000000;
            if (kind == 1 || rng() % 4 == 0) p &= 0x00FFFFFF;
            pixels.push_back(p);
        }
    }
    pixels.resize(size_t(n));
    MemoryImage src;
    src.SetBits(pixels.data(), n, 1);
    const uint32_t* native = src.GetNativeAlphaData(32, 0xFF0000, 0xFF00, 0xFF);
    std::vector<uint32_t> dest(static_cast<size_t>(n));
    for (auto& d : dest) d = rng() & 0x00FFFFFF;

    // Tints as the blitter makes them: each channel c x ca / 255 in its byte lane.
    auto tint = [](int r, int g, int b, uint32_t ca) {
        return uint32_t(r) * ca / 255 << 16 | uint32_t(g) * ca / 255 << 8 | uint32_t(b) * ca / 255;
    };
    const uint32_t key = native[5];
    struct Case {
        const char* name;
        std::function<void(uint32_t* d, const uint32_t* n, int count)> run;
    };
    const Case cases[] = {
        {"blend", [](uint32_t* d, const uint32_t* s, int c) { kernels::BlendNative(d, s, c); }},
        {"tint at 201", [&](uint32_t* d, const uint32_t* s, int c) { kernels::TintNative(d, s, c, tint(200, 50, 127, 201), 201); }},
        {"tint at 255", [&](uint32_t* d, const uint32_t* s, int c) { kernels::TintNative(d, s, c, tint(255, 1, 128, 255), 255); }},
        {"tint at 0", [&](uint32_t* d, const uint32_t* s, int c) { kernels::TintNative(d, s, c, tint(255, 255, 255, 0), 0); }},
        {"fill at 57", [](uint32_t* d, const uint32_t*, int c) { kernels::FillBlend(d, c, 0x00102030, 57); }},
        {"fill at 256", [](uint32_t* d, const uint32_t*, int c) { kernels::FillBlend(d, c, 0, 256); }},
        {"fill at 2", [](uint32_t* d, const uint32_t*, int c) { kernels::FillBlend(d, c, 0x00FDFEFF, 2); }},
        {"keyed copy", [&](uint32_t* d, const uint32_t* s, int c) { kernels::KeyedCopy(d, s, c, key); }},
        {"visible copy", [](uint32_t* d, const uint32_t* s, int c) { kernels::CopyVisible(d, s, c); }},
    };
    // Lengths around every level's group size and a long row; starts off the vector alignment. The
    // whole destination is compared, so a write past a row's end shows too.
    const int lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 15, 16, 17, 31, 33, 64, 1000};
    const int starts[] = {0, 1, 3};
    auto run = [&](const Case& c, int start, int count) {
        std::vector<uint32_t> d = dest;
        c.run(d.data() + start, native + start, count);
        return d;
    };
    for (SimdLevel level : WiderLevels())
        for (const Case& c : cases)
            for (int start : starts)
                for (int count : lengths) {
                    ASSERT_TRUE(kernels::SetSimdLevel(SimdLevel::Plain));
                    const std::vector<uint32_t> plain = run(c, start, count);
                    ASSERT_TRUE(kernels::SetSimdLevel(level));
                    ASSERT_EQ(run(c, start, count), plain)
                        << kernels::SimdLevelName(level) << ", " << c.name << ", " << count << " from " << start;
                }
}

TEST_F(BlitKernels, FastFormatMatchesTheMaskRules) {
    // Tinted draws on an XRGB display (the kernel path) against values worked from the 32-bit
    // coloured rules, which drop the rounding term.
    auto dd = Display(64, 48);
    DDImage dst(dd.get());
    dst.Create(2, 1);
    dst.FillRect(Rect(0, 0, 2, 1), Color(100, 100, 100), DRAWMODE_NORMAL); // 100 each
    MemoryImage src;
    const uint32_t pixels[2] = {Px(200, 100, 0, 128), Px(200, 100, 0)};
    src.SetBits(pixels, 2, 1);
    dst.Blt(&src, 0, 0, Rect(0, 0, 2, 1), Color(255, 128, 0, 255), DRAWMODE_NORMAL);
    // native red 200*128/256 = 100 -> 99; green 50 -> 49. c' = (255, 128, 0); a' = 128.
    // red (99*255 + 100*128) >> 8 = 148; green (49*128 + 100*128) >> 8 = 74; blue (0 + 100*128) >> 8 = 50
    EXPECT_EQ(dst.GetSurface()->Get(0, 0), (148u << 16) | (74u << 8) | 50u);
    // opaque at full colour alpha: native red 200*255/256=199 -> 198, (198*255)>>8 = 197; green 99 -> 98, (98*128)>>8 = 49
    EXPECT_EQ(dst.GetSurface()->Get(1, 0), (197u << 16) | (49u << 8));
}

TEST_F(BlitKernels, WholeDrawsMatchTheGeneralRules) {
    // Random artwork with every alpha class, drawn plain, tinted (full and partial colour alpha),
    // filled and keyed onto an XRGB screen, once through the byte-wise kernels at every level and once
    // through the general mask rules: the surfaces must be identical.
    std::mt19937 rng(11);
    std::vector<uint32_t> art(97 * 23), keyed(40 * 30);
    for (auto& p : art) {
        p = rng();
        const uint32_t cls = rng() % 3;
        if (cls == 0) p &= 0x00FFFFFF;
        if (cls == 1) p |= 0xFF000000;
    }
    for (auto& p : keyed) p = (rng() % 3 == 0) ? 0u : (rng() | 0xFF000000u);
    auto draw = [&](bool byteWise) {
        kernels::SetByteWisePathsEnabled(byteWise);
        auto dd = Display(120, 60);
        DDImage a(dd.get()), k(dd.get());
        a.SetBits(art.data(), 97, 23);
        k.SetBits(keyed.data(), 40, 30);
        Graphics g(dd->GetScreenImage());
        g.SetColor(Color(30, 60, 90));
        g.FillRect(0, 0, 120, 60);
        g.DrawImage(&a, 3, 2);
        g.DrawImage(&a, 80, 1, Rect(7, 3, 30, 20)); // narrow: taken row by row
        g.SetColorizeImages(true);
        g.SetColor(Color(250, 128, 7, 255));
        g.DrawImage(&a, 10, 30);
        g.SetColor(Color(90, 200, 255, 190));
        g.DrawImage(&a, 20, 35);
        g.SetColorizeImages(false);
        g.SetColor(Color(200, 10, 100, 77));
        g.FillRect(5, 5, 100, 40);
        g.DrawImage(&k, 70, 20);
        const Surface& s = *dd->GetScreenImage()->GetSurface();
        return std::vector<uint8_t>(s.Pixels(), s.Pixels() + size_t(s.Pitch()) * size_t(s.Height()));
    };
    const auto general = draw(false);
    std::vector<SimdLevel> levels = WiderLevels();
    levels.insert(levels.begin(), SimdLevel::Plain);
    for (SimdLevel level : levels) {
        ASSERT_TRUE(kernels::SetSimdLevel(level));
        EXPECT_EQ(draw(true), general) << kernels::SimdLevelName(level);
    }
    kernels::SetByteWisePathsEnabled(true);
}

} // namespace
