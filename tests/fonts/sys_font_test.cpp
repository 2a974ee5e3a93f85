/*
 * Checks SysFont against a real system face: its metrics and widths, how Graphics draws with it
 * into a MemoryImage, and what it does with an unknown face name. FindInk finds the rows and
 * columns that hold any nonzero pixel. The drawing test then compares those bounds with the font's
 * ascent and string width after translation and clipping.
 */
#include <gtest/gtest.h>

#include "fonts/SysFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

// The rows and columns where anything was drawn into a memory image.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool opaqueRed = false;
};

// Rows are scanned top to bottom, so top is set once at the first inked row while bottom keeps
// moving. A zero pixel counts as untouched, so the image must be all zero wherever nothing was
// drawn.
Ink FindInk(MemoryImage& image) {
    Ink ink;
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = bits[y * image.width + x];
            if (p == 0) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            Color c = Color::FromPixel(p);
            if (c.alpha == 255 && c.red >= 250 && c.green == 0 && c.blue == 0) ink.opaqueRed = true;
        }
    return ink;
}

TEST(SysFont, SansSerifHasFixedMetrics) {
    SysFont font("SansSerif", 12);
    ASSERT_TRUE(font.IsValid()) << "no sans-serif face on this system";
    EXPECT_EQ(font.PixelSize(), 16);
    EXPECT_GT(font.GetAscent(), 8);
    EXPECT_GT(font.GetHeight(), font.GetAscent());
    EXPECT_EQ(font.GetDescent(), font.GetHeight() - font.GetAscent());
    EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.StringWidth(""), 0);
    EXPECT_EQ(font.StringWidth("Wi"), font.CharWidth('W') + font.CharWidth('i'));
    EXPECT_GT(font.CharWidth('W'), font.CharWidth('i'));

    SysFont big("SansSerif", 14), small("SansSerif", 10), bold("SansSerif", 12, 0, true);
    // The expected pixel sizes match the size times 4/3, rounded: 10 gives 13.33 → 13, 12 gives
    // 16, and 14 gives 18.67 → 19.
    EXPECT_EQ(small.PixelSize(), 13);
    EXPECT_EQ(big.PixelSize(), 19);
    EXPECT_GT(big.GetHeight(), font.GetHeight());
    EXPECT_GT(bold.StringWidth("Wide words"), font.StringWidth("Wide words"));

    auto copy = font.Duplicate();
    EXPECT_EQ(copy->GetHeight(), font.GetHeight());
    EXPECT_EQ(copy->StringWidth("Wi"), font.StringWidth("Wi"));
}

TEST(SysFont, DrawsOpaqueBelowTheAscentLineTranslatedAndClipped) {
    SysFont font("SansSerif", 12);
    ASSERT_TRUE(font.IsValid());
    MemoryImage canvas;
    canvas.Create(120, 60);
    Graphics g(&canvas);
    g.Translate(10, 5);
    g.SetFont(&font);
    g.SetColor(Color(255, 0, 0, 40)); // alpha is ignored
    g.DrawString("HH", 5, 30);
    Ink ink = FindInk(canvas);
    ASSERT_GE(ink.top, 0);
    EXPECT_TRUE(ink.opaqueRed);
    // Translate(10, 5) plus DrawString at (5, 30) puts the baseline at row 35 and the pen at
    // column 15, so no ink may rise above row 35 − ascent + 1.
    EXPECT_GE(ink.top, 5 + 30 - font.GetAscent() + 1);
    EXPECT_LE(ink.bottom, 5 + 30);   // capitals stand on the baseline
    EXPECT_GE(ink.left, 15);
    EXPECT_LE(ink.right, 15 + font.StringWidth("HH"));

    MemoryImage clipped;
    clipped.Create(120, 60);
    Graphics c(&clipped);
    c.ClipRect(0, 0, 18, 60);
    c.SetFont(&font);
    c.SetColor(Color(255, 0, 0));
    c.DrawString("HHHH", 10, 30);
    Ink part = FindInk(clipped);
    ASSERT_GE(part.top, 0);
    // ClipRect(0, 0, 18, 60) leaves columns 0 to 17, so the four capitals drawn from column 10
    // must be cut off at column 17.
    EXPECT_LE(part.right, 17);
}

TEST(SysFont, UnknownFacesFallBackToSomethingReadable) {
    SysFont font("No Such Face At All", 12);
    EXPECT_TRUE(font.IsValid());
    EXPECT_GT(font.StringWidth("abc"), 0);
}

} // namespace
} // namespace Kalder
