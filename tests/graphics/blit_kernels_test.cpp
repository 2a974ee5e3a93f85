// The blitters' row kernels: every instruction-set level this machine can run gives the plain level's
// bytes, the plain level gives the general mask-and-shift rules' bytes, and draws that skip and copy
// whole spans give the bytes of the kernels run over every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "graphics/BlitKernels.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/OpacitySpans.h"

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
    // filled, keyed, stretched and added onto an XRGB screen, once through the byte-wise kernels at every level and once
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
        // Nearest-pixel stretches of the alpha art: shrunk, enlarged, and cut by a clip.
        g.SetFastStretch(true);
        g.DrawImage(&a, Rect(2, 40, 61, 17), Rect(5, 2, 80, 20));
        g.DrawImage(&a, Rect(60, 2, 57, 40), Rect(40, 1, 30, 19));
        Graphics clipped = g;
        clipped.ClipRect(15, 10, 33, 21);
        clipped.DrawImage(&a, Rect(9, 4, 50, 50), Rect(0, 0, 50, 23));
        // Saturating additions, plain and tinted.
        Graphics add = g;
        add.SetDrawMode(DRAWMODE_ADDITIVE);
        add.DrawImage(&a, 11, 4);
        add.SetColorizeImages(true);
        add.SetColor(Color(240, 30, 160, 200));
        add.DrawImage(&a, 21, 30, Rect(3, 1, 60, 20));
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

TEST_F(BlitKernels, SpanDrawsGiveTheBytesOfWholeRows) {
    // Pictures with transparent, opaque and partial runs on both sides of the span thresholds (odd
    // width, one empty row, one solid row), drawn plain, tinted and keyed, cut by source rectangles
    // starting and ending in every kind of span and by every edge of the screen. Each draw must give
    // what the plain kernels give run over each whole clipped row, at every level and by the general
    // rules.
    const int w = 257, h = 7, sw = 300, sh = 24;
    std::mt19937 rng(19);
    std::vector<uint32_t> art(size_t(w) * h), keyedArt(art.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            const uint32_t kind = y == 2 ? 0 : y == 4 ? 1 : rng() % 3;
            const int run = std::min(w - x, 1 + int(rng() % 110));
            for (int k = 0; k < run; ++k, ++x) {
                uint32_t p = rng() & 0x00FFFFFF;
                if (kind == 1) p |= 0xFF000000;
                if (kind == 2) p |= (1 + rng() % 254) << 24;
                art[size_t(y * w + x)] = p;
                keyedArt[size_t(y * w + x)] = kind == 0 ? p : p | 0xFF000000;
            }
        }
    auto dd = Display(sw, sh);
    DDImage picture(dd.get()), keyedPicture(dd.get());
    MemoryImage keyedInMemory; // no surface of its own: drawn from its native values
    picture.SetBits(art.data(), w, h);
    keyedPicture.SetBits(keyedArt.data(), w, h);
    keyedInMemory.SetBits(keyedArt.data(), w, h);
    ASSERT_TRUE(picture.HasAlpha());
    ASSERT_TRUE(!keyedPicture.HasAlpha() && keyedPicture.HasTransparency());
    ASSERT_TRUE(keyedPicture.GenerateDDSurface());
    // The art has spans of every kind, skipped runs inside rows among them.
    int copies = 0, innerSkips = 0;
    for (int y = 0; y < h; ++y) {
        int at = 0;
        picture.GetOpacitySpans().ForEach(y, 0, w, false, [&](OpacitySpans::Kind kind, int from, int to) {
            copies += kind == OpacitySpans::Kind::Copy;
            innerSkips += at > 0 && from > at;
            at = to;
        });
    }
    ASSERT_GE(copies, 2);
    ASSERT_GE(innerSkips, 2);

    std::vector<uint32_t> background(size_t(sw) * sh);
    for (auto& p : background) p = rng() & 0x00FFFFFF;
    Surface& screen = *dd->GetScreenImage()->GetSurface();
    auto reset = [&] {
        for (int y = 0; y < sh; ++y) std::copy_n(background.data() + size_t(y) * sw, sw, reinterpret_cast<uint32_t*>(screen.Row(y)));
    };
    auto pixels = [&] {
        std::vector<uint32_t> out(background.size());
        for (int y = 0; y < sh; ++y) std::copy_n(reinterpret_cast<const uint32_t*>(screen.Row(y)), sw, out.data() + size_t(y) * sw);
        return out;
    };

    struct Source {
        const char* name;
        MemoryImage* image;
        const std::vector<uint32_t>* art;
    };
    const Source sources[] = {{"alpha", &picture, &art}, {"keyed", &keyedPicture, &keyedArt}, {"keyed in memory", &keyedInMemory, &keyedArt}};
    const Color colours[] = {Color::White, Color(250, 128, 7, 255), Color(90, 200, 255, 190)};
    const int x0s[] = {0, 1, 31, 32, 33, 63, 64, 65, 100, 200, 256};
    const int widths[] = {1, 7, 16, 33, 100, 257};
    const struct {
        int x, y;
    } places[] = {{5, 3}, {-40, 1}, {sw - 60, 9}, {20, -3}, {-9, sh - 4}};

    for (const Source& src : sources) {
        const uint32_t* native = src.image->GetNativeAlphaData(32, 0xFF0000, 0xFF00, 0xFF);
        for (const Color& colour : colours)
            for (int x0 : x0s)
                for (int width : widths)
                    for (const auto& at : places) {
                        const Rect part(x0, 1, std::min(width, w - x0), h - 2 + (x0 & 1));
                        const bool white = colour == Color::White;
                        // Expected: the plain kernels over each whole visible row of the draw.
                        ASSERT_TRUE(kernels::SetSimdLevel(SimdLevel::Plain));
                        reset();
                        const uint32_t ca = uint32_t(colour.alpha);
                        const uint32_t tint = uint32_t(colour.red) * ca / 255 << 16 | uint32_t(colour.green) * ca / 255 << 8 |
                                              uint32_t(colour.blue) * ca / 255;
                        const int left = std::max(0, at.x), right = std::min(sw, at.x + part.width);
                        for (int i = 0; i < part.height && right > left; ++i) {
                            const int dy = at.y + i;
                            if (dy < 0 || dy >= sh) continue;
                            const size_t from = size_t(part.y + i) * w + size_t(part.x + left - at.x);
                            uint32_t* d = reinterpret_cast<uint32_t*>(screen.Row(dy)) + left;
                            if (!white)
                                kernels::TintNative(d, native + from, right - left, tint, ca);
                            else if (src.image == &picture)
                                kernels::BlendNative(d, native + from, right - left);
                            else if (src.image == &keyedInMemory)
                                kernels::CopyVisible(d, native + from, right - left);
                            else // a keyed surface copies its own display values where the picture shows
                                for (int k = 0; k < right - left; ++k)
                                    if ((*src.art)[from + size_t(k)] >> 24)
                                        d[k] = keyedPicture.GetSurface()->Get(part.x + left - at.x + k, part.y + i);
                        }
                        const std::vector<uint32_t> expected = pixels();

                        auto draw = [&] {
                            reset();
                            Graphics g(dd->GetScreenImage());
                            g.SetColorizeImages(!white);
                            g.SetColor(colour);
                            g.DrawImage(src.image, at.x, at.y, part);
                            return pixels();
                        };
                        std::vector<SimdLevel> levels = WiderLevels();
                        levels.insert(levels.begin(), SimdLevel::Plain);
                        for (SimdLevel level : levels) {
                            ASSERT_TRUE(kernels::SetSimdLevel(level));
                            ASSERT_EQ(draw(), expected) << src.name << " at " << kernels::SimdLevelName(level) << ", colour alpha "
                                                        << colour.alpha << ", columns " << part.x << "+" << part.width << " to "
                                                        << at.x << "," << at.y;
                        }
                        kernels::SetByteWisePathsEnabled(false);
                        const std::vector<uint32_t> general = draw();
                        kernels::SetByteWisePathsEnabled(true);
                        ASSERT_EQ(general, expected) << src.name << " by the general rules, colour alpha " << colour.alpha
                                                     << ", columns " << part.x << "+" << part.width << " to " << at.x << "," << at.y;
                    }
    }
}

} // namespace
