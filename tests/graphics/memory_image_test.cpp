/*
 * Checks MemoryImage's pixel arithmetic against integers worked out by hand. Covered are the
 * normal and additive blend rules with and without a colour, opaque-destination blits, fills and
 * outlines, and the per-row run-length alpha bytes. Further tests cover the transparency flags and
 * the guard word after the pixels, and premultiplied display data. Palette conversion and its
 * 256-colour limit, fast and filtered stretching, clipping of bad rectangles, and registration
 * with an installed ImageRegistry are tested too. Each test builds small images with Make, which
 * pads the listed pixels with zeros to w * h.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graphics/ImageRegistry.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;

namespace {
uint32_t Px(int r, int g, int b, int a) { return Color(r, g, b, a).ToPixel(); }

// Pixels not listed stay 0, which is fully transparent black.
void Make(MemoryImage& img, int w, int h, std::initializer_list<uint32_t> pixels) {
    std::vector<uint32_t> v(pixels);
    v.resize(size_t(w) * h);
    img.SetBits(v.data(), w, h);
}

// Reads the pixel at (x, y) from the row-major bits.
uint32_t At(MemoryImage& img, int x, int y) { return img.GetBits()[y * img.width + x]; }
} // namespace

TEST(MemoryImage, BlendRulesGiveExactIntegers) {
    struct Case {
        const char* name;
        uint32_t src, dst;
        Color color;
        int mode;
        uint32_t expected;
    };
    // Worked by hand from the integer rules (destination translucent forces the general paths).
    const Case cases[] = {
        // rule 1: A = 128 + 127*128/255 = 191; w = 128*255/191 = 170; v = 86.
        // red shifts each product: (100*86>>8) + (200*170>>8) = 33 + 132 = 165; green (50*86 + 60*170)>>8 = 56.
        {"over", Px(200, 60, 10, 128), Px(100, 50, 0, 128), Color::White, DRAWMODE_NORMAL, Px(165, 56, 6, 191)},
        // transparent source leaves the destination
        {"over transparent", Px(200, 60, 10, 0), Px(1, 2, 3, 4), Color::White, DRAWMODE_NORMAL, Px(1, 2, 3, 4)},
        // rule 3 with colour (255,128,0,128): e = 128*255/255 = 128; A = 191; w = 170; v = 86;
        // red: (100*86>>8) + (128*255/255)*170*200/65536 = 33 + 66 = 99; green: 16 + (64*170*60)/65536 = 16 + 9
        {"colourised", Px(200, 60, 10, 255), Px(100, 50, 0, 128), Color(255, 128, 0, 128), DRAWMODE_NORMAL,
         Px(99, 25, 0, 191)},
        // rule 4: saturating sums, destination alpha kept, source alpha ignored (alpha 0 still adds)
        {"additive", Px(200, 60, 10, 0), Px(100, 50, 0, 77), Color::White, DRAWMODE_ADDITIVE, Px(255, 110, 10, 77)},
        // rule 5: d + (ca*c/255)*s/256: red 100 + 128*200/256 = 200; green 50 + 0; blue 0 + 128*10/256 = 5
        {"colourised additive", Px(200, 60, 10, 0), Px(100, 50, 0, 77), Color(255, 0, 255, 128), DRAWMODE_ADDITIVE,
         Px(200, 50, 5, 77)},
    };
    // Fresh 1 x 1 images per case, so each expected value depends only on that case's source,
    // destination, colour and mode.
    for (const Case& c : cases) {
        MemoryImage src, dst;
        Make(src, 1, 1, {c.src});
        Make(dst, 1, 1, {c.dst});
        dst.Blt(&src, 0, 0, Rect(0, 0, 1, 1), c.color, c.mode);
        EXPECT_EQ(At(dst, 0, 0), c.expected) << c.name;
    }
}

// Alpha 255 copies the source, 0 keeps the destination, and 128 weighs both 128 / 256.
TEST(MemoryImage, OpaqueDestinationUsesRunLengthsAndRuleTwo) {
    MemoryImage src, dst;
    Make(src, 4, 1, {Px(10, 20, 30, 255), Px(200, 100, 50, 128), Px(1, 1, 1, 0), Px(9, 9, 9, 255)});
    Make(dst, 4, 1, {Px(100, 100, 100, 255), Px(100, 100, 100, 255), Px(100, 100, 100, 255), Px(100, 100, 100, 255)});
    dst.Blt(&src, 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(At(dst, 0, 0), Px(10, 20, 30, 255));
    // (100*128 + 200*128)>>8 = 150, (100*128+100*128)>>8 = 100, (100*128 + 50*128)>>8 = 75
    EXPECT_EQ(At(dst, 1, 0), Px(150, 100, 75, 255));
    EXPECT_EQ(At(dst, 2, 0), Px(100, 100, 100, 255));
    EXPECT_EQ(At(dst, 3, 0), Px(9, 9, 9, 255));
    // An unknown mode draws nothing.
    dst.Blt(&src, 0, 0, Rect(0, 0, 4, 1), Color::White, 2);
    EXPECT_EQ(At(dst, 0, 0), Px(10, 20, 30, 255));
}

TEST(MemoryImage, FillRectAlphaRules) {
    MemoryImage img;
    Make(img, 2, 1, {Px(10, 20, 30, 40), Px(10, 20, 30, 40)});
    // A zero-alpha normal fill leaves the pixel as it was.
    img.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 0), DRAWMODE_NORMAL);
    EXPECT_EQ(At(img, 0, 0), Px(10, 20, 30, 40));
    img.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 255), DRAWMODE_ADDITIVE); // mode ignored, overwrites
    EXPECT_EQ(At(img, 0, 0), Px(1, 2, 3, 255));
    // Translucent fill: every channel shifts each product. A = 40 + 215*100/255 = 124; w = 205; v = 51.
    // red (10*51>>8) + (200*205>>8) = 1 + 160; green 3 + 0; blue 5 + 40
    img.FillRect(Rect(1, 0, 1, 1), Color(200, 0, 50, 100), DRAWMODE_NORMAL);
    EXPECT_EQ(At(img, 1, 0), Px(161, 3, 45, 124));
}

TEST(MemoryImage, DrawRectCoversWidthPlusOne) {
    MemoryImage img;
    img.Create(20, 20);
    // Create leaves every pixel 0, so any nonzero pixel below was drawn by the outline.
    img.DrawRect(Rect(10, 10, 5, 3), Color(255, 0, 0), DRAWMODE_NORMAL);
    std::set<std::pair<int, int>> touched;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (At(img, x, y)) touched.insert({x, y});
    for (auto [x, y] : touched) {
        EXPECT_TRUE(x >= 10 && x <= 15 && y >= 10 && y <= 13) << x << "," << y;
        EXPECT_TRUE(x == 10 || x == 15 || y == 10 || y == 13) << x << "," << y;
    }
    // A 5 x 3 rectangle covers x 10 to 15 and y 10 to 13: two rows of 6 plus two columns of 2
    // between them, 16 pixels.
    EXPECT_EQ(touched.size(), size_t(2 * 6 + 2 * 2));
}

TEST(MemoryImage, FlagsFollowThePixels) {
    MemoryImage img;
    Make(img, 2, 1, {Px(1, 2, 3, 255), Px(4, 5, 6, 255)});
    // Both pixels are opaque, so neither flag is set.
    EXPECT_FALSE(img.HasTransparency());
    EXPECT_FALSE(img.HasAlpha());
    Make(img, 2, 1, {Px(1, 2, 3, 0x80), Px(4, 5, 6, 255)});
    // Alpha 0x80 sets HasAlpha but not HasTransparency; only the all-zero image below sets
    // HasTransparency.
    EXPECT_TRUE(img.HasAlpha());
    EXPECT_FALSE(img.HasTransparency());
    img.Create(3, 3); // all transparent
    EXPECT_TRUE(img.HasTransparency());
    // One guard word follows the 9 pixels of the 3 x 3 image.
    EXPECT_EQ(img.RawBits()[9], MemoryImage::kGuardWord);
    // The forced flags still hold after BitsChanged and CommitBits, although every pixel is
    // transparent.
    img.ForceTransparencyFlags(false, false);
    img.BitsChanged();
    img.CommitBits();
    EXPECT_FALSE(img.HasTransparency());
}

TEST(MemoryImage, RunLengthBytes) {
    MemoryImage img;
    Make(img, 6, 2,
         {Px(0, 0, 0, 0), Px(0, 0, 0, 0), Px(1, 1, 1, 255), Px(1, 1, 1, 9), Px(1, 1, 1, 9), Px(1, 1, 1, 9),
          Px(1, 1, 1, 255), Px(1, 1, 1, 255), Px(1, 1, 1, 255), Px(1, 1, 1, 255), Px(1, 1, 1, 255), Px(1, 1, 1, 255)});
    // Each byte counts the pixels left in its run of equal alpha up to the row's end: 0, 0 | 255 |
    // 9, 9, 9 gives 2, 1, 1, 3, 2, 1.
    const uint8_t* rl = img.GetRunLengthAlphaData();
    EXPECT_EQ(std::vector<int>(rl, rl + 12), (std::vector<int>{2, 1, 1, 3, 2, 1, 6, 5, 4, 3, 2, 1}));

    // Runs never cross rows, so a 1-pixel-wide column has 1 everywhere.
    MemoryImage column;
    Make(column, 1, 3, {Px(0, 0, 0, 0), Px(0, 0, 0, 0), Px(1, 1, 1, 255)});
    const uint8_t* c = column.GetRunLengthAlphaData();
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{1, 1, 1}));

    MemoryImage wide;
    std::vector<uint32_t> row(300, Px(5, 5, 5, 255));
    // Counts stop at 255: pixel 0 and pixel 45 (300 - 45 = 255) both read 255, and the last pixel
    // reads 1.
    wide.SetBits(row.data(), 300, 1);
    const uint8_t* w = wide.GetRunLengthAlphaData();
    EXPECT_EQ(w[0], 255);
    EXPECT_EQ(w[45], 255);
    EXPECT_EQ(w[299], 1);
}

TEST(MemoryImage, NativeAlphaDataIsPremultipliedDisplayFormat) {
    MemoryImage img;
    Make(img, 1, 1, {Px(255, 128, 0, 128)});
    // red 255*128/256 = 127; (0xFF0000 * 127 >> 8) & 0xFF0000 = 126 << 16; green 64 -> 63 << 8
    EXPECT_EQ(img.GetNativeAlphaData(32, 0xFF0000, 0xFF00, 0xFF)[0], 0x80000000u | (126u << 16) | (63u << 8));
    // 565: red (0xF800 * 127 >> 8) & 0xF800 = 0x7800; green (0x7E0 * 64 >> 8) & 0x7E0 = 0x1E0
    EXPECT_EQ(img.GetNativeAlphaData(16, 0xF800, 0x7E0, 0x1F)[0], 0x80000000u | 0x7800u | 0x1E0u);
}

TEST(MemoryImage, PaletteFormDrawsLikeItsPixels) {
    MemoryImage a, b, dstA, dstB;
    const std::initializer_list<uint32_t> pixels = {Px(200, 0, 0, 255), Px(0, 200, 0, 100), Px(0, 0, 0, 0),
                                                    Px(200, 0, 0, 255)};
    Make(a, 2, 2, pixels);
    Make(b, 2, 2, pixels);
    // Conversion must succeed for four pixels with three distinct colours.
    ASSERT_TRUE(b.ConvertToPalette());
    EXPECT_TRUE(b.IsPalette());
    EXPECT_TRUE(b.HasTransparency()); // palette form counts as transparent
    // Both modes with and without a colour; the destinations include translucent and zero-alpha
    // pixels, so the general blend paths are used as well.
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        for (Color c : {Color::White, Color(10, 200, 30, 150)}) {
            // The destinations are rebuilt each round, so each comparison starts from the same
            // pixels.
            Make(dstA, 2, 2, {Px(50, 50, 50, 255), Px(50, 50, 50, 99), Px(1, 2, 3, 255), Px(0, 0, 0, 0)});
            Make(dstB, 2, 2, {Px(50, 50, 50, 255), Px(50, 50, 50, 99), Px(1, 2, 3, 255), Px(0, 0, 0, 0)});
            dstA.Blt(&a, 0, 0, Rect(0, 0, 2, 2), c, mode);
            dstB.Blt(&b, 0, 0, Rect(0, 0, 2, 2), c, mode);
            EXPECT_EQ(std::vector<uint32_t>(dstA.GetBits(), dstA.GetBits() + 4),
                      std::vector<uint32_t>(dstB.GetBits(), dstB.GetBits() + 4));
        }
    // Expanding again restores the pixels.
    EXPECT_EQ(std::vector<uint32_t>(b.GetBits(), b.GetBits() + 4), std::vector<uint32_t>(pixels));
}

TEST(MemoryImage, ConvertToPaletteLimitIs256Colours) {
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 256; ++i) pixels.push_back(Px(i, 0, 0, 255));
    MemoryImage ok;
    ok.SetBits(pixels.data(), 16, 16);
    EXPECT_TRUE(ok.ConvertToPalette());
    // A 257th distinct colour, repeated to fill 17 x 16.
    pixels.push_back(Px(0, 1, 0, 255));
    pixels.resize(17 * 16, Px(0, 1, 0, 255));
    MemoryImage tooMany;
    tooMany.SetBits(pixels.data(), 17, 16);
    // The failed conversion leaves the image in pixel form with its bits as they were.
    EXPECT_FALSE(tooMany.ConvertToPalette());
    EXPECT_FALSE(tooMany.IsPalette());
    EXPECT_EQ(std::vector<uint32_t>(tooMany.RawBits(), tooMany.RawBits() + pixels.size()), pixels);
}

TEST(MemoryImage, StretchFastOneToOneIsUnshifted) {
    MemoryImage src, dst;
    Make(src, 3, 2, {Px(10, 0, 0, 255), Px(20, 0, 0, 255), Px(30, 0, 0, 255), Px(40, 0, 0, 255), Px(50, 0, 0, 255),
                     Px(60, 0, 0, 0)});
    dst.Create(3, 2);
    // The final true picks the fast stretch; the destination was created transparent.
    dst.BltStretched(&src, Rect(0, 0, 3, 2), FRect(0, 0, 3, 2), Color::White, DRAWMODE_NORMAL, true);
    // Rule 1 at full source alpha keeps s x 255 >> 8: one level under the source.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.GetBits()[i], Px(10 * (i + 1) - 1, 0, 0, 255)) << i;
    // The last source pixel has alpha 0, so the destination pixel stays 0.
    EXPECT_EQ(dst.GetBits()[5], 0u);
}

TEST(MemoryImage, FilteredStretchKeepsFlatColourAndHalves) {
    MemoryImage src, dst;
    std::vector<uint32_t> flat(16, Px(200, 100, 50, 255));
    src.SetBits(flat.data(), 4, 4);
    // Halving, doubling and same size must all keep the flat colour within 2 and alpha at 255.
    for (auto [w, h] : {std::pair{2, 2}, std::pair{8, 8}, std::pair{4, 4}}) {
        dst.Create(w, h);
        dst.BltStretched(&src, Rect(0, 0, w, h), FRect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL, false);
        for (int i = 0; i < w * h; ++i) {
            const Color c = Color::FromPixel(dst.GetBits()[i]);
            EXPECT_NEAR(c.red, 200, 2) << w << " " << i;
            EXPECT_NEAR(c.green, 100, 2);
            EXPECT_EQ(c.alpha, 255) << w << " " << i;
        }
    }
}

namespace {
struct CountingRegistry : ImageRegistry {
    // The set of images registered and not yet removed.
    std::set<MemoryImage*> live;
    void AddMemoryImage(MemoryImage* i) override { live.insert(i); }
    void RemoveMemoryImage(MemoryImage* i) override { live.erase(i); }
};
} // namespace

TEST(MemoryImage, RegistersWithTheInstalledRegistry) {
    CountingRegistry reg;
    // The registry is process-wide; it must be reset before reg goes out of scope at the end of
    // the test.
    SetImageRegistry(&reg);
    {
        MemoryImage a;
        EXPECT_EQ(reg.live.count(&a), 1u);
    }
    EXPECT_TRUE(reg.live.empty());
    SetImageRegistry(nullptr);
    // Indices past 255 saturate: 300 reads 255, while 200 reads 200.
    EXPECT_EQ(SaturationTable()[300], 255);
    EXPECT_EQ(SaturationTable()[200], 200);
}

TEST(MemoryImage, WrongRectanglesAreKeptInsideBothImages) {
    MemoryImage src, dst;
    std::vector<uint32_t> px;
    for (int i = 0; i < 16; ++i) px.push_back(Px(i, 0, 0, 255));
    src.SetBits(px.data(), 4, 4);
    dst.Create(4, 4);
    // The fill reaches far past every edge and is clipped to the 4 x 4 image.
    dst.FillRect(Rect(-10, -10, 100, 100), Color::Black, DRAWMODE_NORMAL);
    dst.CommitBits();
    // Drawn at x -2, source columns 2 and 3 land at destination columns 0 and 1; column 2 stays
    // black.
    dst.Blt(&src, -2, 0, Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL); // source columns 2, 3 at 0, 1
    EXPECT_EQ(At(dst, 0, 0), Px(2, 0, 0, 255));
    EXPECT_EQ(At(dst, 1, 3), Px(15, 0, 0, 255));
    EXPECT_EQ(At(dst, 2, 0), Color::Black.ToPixel());
    // Of the 5 x 5 source rectangle at (3, 3), only pixel (3, 3), red 15, lies inside the source.
    dst.Blt(&src, 0, 0, Rect(3, 3, 5, 5), Color::White, DRAWMODE_ADDITIVE); // only pixel (3, 3) exists
    // Red 2 from the earlier blit plus red 15 from the additive blit gives 17; (1, 0) keeps 3.
    EXPECT_EQ(At(dst, 0, 0), Px(17, 0, 0, 255));
    EXPECT_EQ(At(dst, 1, 0), Px(3, 0, 0, 255));
    // The clear is clipped to the image; the guard word after the 16 pixels must be left intact.
    dst.ClearRect(Rect(3, 3, 9, 9));
    EXPECT_EQ(At(dst, 3, 3), 0u);
    EXPECT_EQ(dst.RawBits()[16], MemoryImage::kGuardWord);
}

TEST(MemoryImage, FilteredStretchWorkedIntegers) {
    // 4 -> 2 across: cell 1 gets pixels 0 and 1 at weight 128 each, cell 2 pixels 2 and 3; the one row
    // goes to grid row 1 at 256. Red (0 + 200) x 128 x 256 >> 16 = 100, then rule 1 onto opaque black
    // keeps 100 x 255 >> 8 = 99; likewise 75 -> 74.
    MemoryImage src, dst;
    // The destination is opaque black, so the filtered result is blended by rule 1 onto it.
    Make(src, 4, 1, {Px(0, 0, 0, 255), Px(200, 0, 0, 255), Px(100, 0, 0, 255), Px(50, 0, 0, 255)});
    Make(dst, 2, 1, {Px(0, 0, 0, 255), Px(0, 0, 0, 255)});
    dst.BltStretched(&src, Rect(0, 0, 2, 1), FRect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL, false);
    EXPECT_EQ(At(dst, 0, 0), Px(99, 0, 0, 255));
    EXPECT_EQ(At(dst, 1, 0), Px(74, 0, 0, 255));

    // 2 -> 4 across interpolates at (i - 1) / 3 with weights 257 and 171 / 86 and 85 / 172:
    // red 0, 200 x 86, 200 x 172, 200 x 257, times 256, >> 16 = 0, 67, 134, 200; then x 255 >> 8.
    MemoryImage pair, wide;
    Make(pair, 2, 1, {Px(0, 0, 0, 255), Px(200, 0, 0, 255)});
    Make(wide, 4, 1, {Px(0, 0, 0, 255), Px(0, 0, 0, 255), Px(0, 0, 0, 255), Px(0, 0, 0, 255)});
    wide.BltStretched(&pair, Rect(0, 0, 4, 1), FRect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL, false);
    EXPECT_EQ(std::vector<uint32_t>(wide.GetBits(), wide.GetBits() + 4),
              (std::vector<uint32_t>{Px(0, 0, 0, 255), Px(66, 0, 0, 255), Px(133, 0, 0, 255), Px(199, 0, 0, 255)}));
}
