/*
 * Tests the Graphics context by recording the calls it passes to its destination Image. Each test
 * checks how translation and the clip rectangle shape the rectangles of those calls, and which
 * colour reaches the image when colourising is on or off. Other tests check that zero-alpha fills
 * are dropped and that an outline crossing the clip is split into fills. A stretch cut by the clip
 * must scale its floating-point source. A default Graphics with no destination, a nine-cell box
 * drawn onto a real MemoryImage, and text routed through a Font are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;

namespace {
// Records the calls the context makes on its destination.
struct Call {
    std::string op;
    Rect rect;
    Rect srcRect;
    FRect srcFRect;
    Color color;
    int mode = 0;
};

// Keeps every drawing call as a Call entry instead of touching pixels, so the tests can read the
// exact arguments Graphics computed.
class RecordingImage : public Image {
public:
    RecordingImage(int w, int h) {
        width = w;
        height = h;
    }
    std::vector<Call> calls;
    void FillRect(const Rect& r, const Color& c, int m) override { calls.push_back({"fill", r, {}, {}, c, m}); }
    void DrawRect(const Rect& r, const Color& c, int m) override { calls.push_back({"rect", r, {}, {}, c, m}); }
    // A plain blit records its destination as the draw point plus the source rectangle's size.
    void Blt(Image*, int x, int y, const Rect& sr, const Color& c, int m) override {
        calls.push_back({"blt", Rect(x, y, sr.width, sr.height), sr, {}, c, m});
    }
    void BltStretched(Image*, const Rect& d, const FRect& s, const Color& c, int m, bool) override {
        calls.push_back({"stretch", d, {}, s, c, m});
    }
};

// An image that has only a size, used as a source whose pixels are never read by the recording
// destination.
struct SizedImage : Image {
    SizedImage(int w, int h) {
        width = w;
        height = h;
    }
};
} // namespace

TEST(Graphics, DrawImageClipsTheSourceWithTheDestination) {
    RecordingImage dest(640, 480);
    SizedImage img(20, 10);
    Graphics g(&dest);
    // Drawn at x -5, the left 5 columns fall outside the destination, so the destination starts at
    // 0 with width 15 and the source starts at 5.
    g.DrawImage(&img, -5, 0);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].rect, Rect(0, 0, 15, 10));
    EXPECT_EQ(dest.calls[0].srcRect, Rect(5, 0, 15, 10));
    EXPECT_EQ(dest.calls[0].color, Color::White);

    // With colourising off the image colour is white whatever the current colour; on, it is the colour.
    dest.calls.clear();
    g.SetColor(Color(1, 2, 3, 4));
    // This translation stays in force for the rest of the test, so later calls at (0, 0) land at
    // (10, 20).
    g.Translate(10, 20);
    g.DrawImage(&img, 0, 0, Rect(5, 2, 15, 8));
    g.SetColorizeImages(true);
    g.DrawImage(&img, 0, 0);
    ASSERT_EQ(dest.calls.size(), 2u);
    EXPECT_EQ(dest.calls[0].rect, Rect(10, 20, 15, 8));
    EXPECT_EQ(dest.calls[0].srcRect, Rect(5, 2, 15, 8));
    EXPECT_EQ(dest.calls[0].color, Color::White);
    EXPECT_EQ(dest.calls[1].color, Color(1, 2, 3, 4));

    // A source cell one past the right or bottom edge draws nothing.
    dest.calls.clear();
    // The source rectangles run past the image's right or bottom edge, or start before its left
    // edge; each call is dropped rather than clipped.
    g.DrawImage(&img, 0, 0, Rect(6, 0, 15, 10));
    g.DrawImage(&img, 0, 0, Rect(0, 1, 20, 10));
    g.DrawImage(&img, 0, 0, Rect(-1, 0, 5, 5)); // would read before the pixels
    EXPECT_TRUE(dest.calls.empty());
}

// ClipRect narrows the existing clip: (10, 10, 20, 20) meets (50, 50, 10, 10) nowhere, so the
// result is empty and drawing through it does nothing.
TEST(Graphics, ClipOutsideLeavesAnEmptyClip) {
    RecordingImage dest(100, 100);
    SizedImage img(10, 10);
    Graphics g(&dest);
    g.ClipRect(10, 10, 20, 20);
    Graphics copy(g);
    // Clipping the copy must leave g's clip as it was.
    copy.ClipRect(50, 50, 10, 10);
    EXPECT_TRUE(copy.GetClipRect().width == 0 || copy.GetClipRect().height == 0);
    copy.DrawImage(&img, 50, 50);
    EXPECT_TRUE(dest.calls.empty());
    EXPECT_EQ(g.GetClipRect(), Rect(10, 10, 20, 20)); // the original is untouched
}

TEST(Graphics, FillRectWithAlphaZeroNeverReachesTheImage) {
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // Mode 7 is no known mode, yet the loop shows zero alpha is dropped before the mode matters;
    // the mode stays 7 for the fill below.
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE, 7}) {
        g.SetDrawMode(mode);
        g.SetColor(Color(255, 255, 255, 0));
        g.FillRect(0, 0, 10, 10);
        g.DrawRect(0, 0, 10, 10);
    }
    EXPECT_TRUE(dest.calls.empty());
    // An opaque fill is passed on, even clipped to nothing.
    g.SetColor(Color(1, 1, 1));
    g.FillRect(200, 200, 5, 5);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].rect.width, 0);
    EXPECT_EQ(dest.calls[0].mode, 7);
}

TEST(Graphics, DrawRectInsideGoesWholeAndAtTheEdgeAsFills) {
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // The outline 10 x 10 covers 11 x 11 pixels; after the shift to (5, 5) it fits inside the
    // destination and goes as one "rect" call.
    g.Translate(5, 5);
    g.DrawRect(0, 0, 10, 10);
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].op, "rect");
    EXPECT_EQ(dest.calls[0].rect, Rect(5, 5, 10, 10));
    dest.calls.clear();
    // The clip in translated space is (5, 5, 10, 10) on the device, which leaves out the outline's
    // last row and column, so the outline is sent as four fills.
    g.ClipRect(0, 0, 10, 10); // the outline needs 11 x 11
    g.DrawRect(0, 0, 10, 10);
    ASSERT_EQ(dest.calls.size(), 4u);
    EXPECT_EQ(dest.calls[0].rect, Rect(5, 5, 10, 1));
    EXPECT_EQ(dest.calls[1].rect.height, 0); // the bottom row lies outside the clip
}

TEST(Graphics, HalfClippedStretchDrawsTheMatchingHalf) {
    RecordingImage dest(100, 100);
    SizedImage img(10, 10);
    Graphics g(&dest);
    // After the translation, the ClipRect below starts at device x 20 and the destination
    // rectangle at device x 0.
    g.Translate(-20, 7);
    g.ClipRect(40, 0, 100, 100); // clip x from 20
    // 40 device pixels show 10 source pixels, 4 pixels each; the clip cuts the left 20 pixels,
    // which is 5 source pixels, giving source x 5 and width 5.
    g.DrawImage(&img, Rect(20, 0, 40, 20), Rect(0, 0, 10, 10)); // translated to x 0..40
    ASSERT_EQ(dest.calls.size(), 1u);
    EXPECT_EQ(dest.calls[0].rect, Rect(20, 7, 20, 20));
    EXPECT_DOUBLE_EQ(dest.calls[0].srcFRect.x, 5.0);
    EXPECT_DOUBLE_EQ(dest.calls[0].srcFRect.width, 5.0);
    EXPECT_DOUBLE_EQ(dest.calls[0].srcFRect.y, 0.0);
    EXPECT_DOUBLE_EQ(dest.calls[0].srcFRect.height, 10.0);
}

// A default Graphics has no destination and an empty clip; the draws below must simply do nothing.
TEST(Graphics, NullDestinationDrawsNothing) {
    Graphics g;
    EXPECT_EQ(g.GetClipRect(), Rect());
    MemoryImage img;
    img.Create(4, 4);
    g.DrawImage(&img, 0, 0);
    g.FillRect(0, 0, 4, 4);
    // A clone keeps the same destination pointer, null here.
    std::unique_ptr<Graphics> c = g.Clone();
    EXPECT_EQ(c->GetDestImage(), g.GetDestImage());
}

TEST(Graphics, DrawImageBoxTilesEdgesAndMiddle) {
    MemoryImage box, dest;
    // 9x9 box: each 3x3 cell a distinct red value.
    std::vector<uint32_t> px(81);
    // Red is 10 + row * 3 + column of the 3 x 3 cell, so cellAt subtracts 10 to name the cell from
    // 0 to 8.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) px[size_t(y * 9 + x)] = Color(10 + (y / 3) * 3 + x / 3, 0, 0).ToPixel();
    box.SetBits(px.data(), 9, 9);
    dest.Create(20, 20);
    dest.FillRect(Rect(0, 0, 20, 20), Color::Black, DRAWMODE_NORMAL);
    dest.CommitBits(); // opaque now: the box copies exactly
    Graphics g(&dest);
    // The box covers x 1 to 10 and y 1 to 8: 3 x 3 corners at the four ends, edges tiled between
    // them, and the middle in the centre.
    g.DrawImageBox(Rect(1, 1, 10, 8), &box);
    auto cellAt = [&](int x, int y) { return Color::FromPixel(dest.GetBits()[y * 20 + x]).red - 10; };
    EXPECT_EQ(cellAt(1, 1), 0);
    EXPECT_EQ(cellAt(10, 1), 2);
    EXPECT_EQ(cellAt(1, 8), 6);
    EXPECT_EQ(cellAt(10, 8), 8);
    EXPECT_EQ(cellAt(5, 1), 1);  // top edge
    EXPECT_EQ(cellAt(5, 8), 7);  // bottom edge
    EXPECT_EQ(cellAt(1, 5), 3);  // left edge
    EXPECT_EQ(cellAt(10, 5), 5); // right edge
    EXPECT_EQ(cellAt(5, 5), 4);  // middle
    // Pixel (11, 11) lies just past the box and must still hold the black fill.
    EXPECT_EQ(dest.GetBits()[11 * 20 + 11], Color::Black.ToPixel()); // nothing outside

    // Narrower than two corners: four overlapping corners, no edges or middle.
    RecordingImage rec(50, 50);
    // A 5 x 5 box is narrower than two 3-pixel corners, so the four corners overlap and nothing
    // else is drawn.
    Graphics r(&rec);
    r.DrawImageBox(Rect(0, 0, 5, 5), &box);
    EXPECT_EQ(rec.calls.size(), 4u);
    // An image too small for 3 x 3 cells would tile empty cells forever: it draws nothing.
    SizedImage tiny(2, 9);
    // A 2-pixel-wide image gives cells 0 pixels wide, so no call is made and the count stays at 4.
    r.DrawImageBox(Rect(0, 0, 40, 40), &tiny);
    EXPECT_EQ(rec.calls.size(), 4u);
}

namespace {
// A font with fixed metrics (5 pixels a character, 16 high) that keeps each string it is asked to
// draw and the clip passed with it.
struct FakeFont : Font {
    std::vector<std::string> drawn;
    Rect clip;
    int GetAscent() override { return 13; }
    int GetAscentPadding() override { return 0; }
    int GetDescent() override { return 3; }
    int GetHeight() override { return 16; }
    int GetLineSpacingOffset() override { return 0; }
    int GetLineSpacing() override { return 16; }
    int StringWidth(const std::string& t) override { return int(t.size()) * 5; }
    int CharWidth(char) override { return 5; }
    void DrawString(Graphics&, int, int, const std::string& t, const Color&, const Rect& c) override {
        drawn.push_back(t);
        clip = c;
    }
    std::unique_ptr<Font> Duplicate() override { return std::make_unique<FakeFont>(); }
};
} // namespace

TEST(Graphics, DrawStringGoesThroughTheFont) {
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // With no font set, the string is dropped.
    g.DrawString("none", 0, 0); // no font: nothing
    FakeFont font;
    g.SetFont(&font);
    g.ClipRect(1, 2, 3, 4);
    g.DrawString("hello", 0, 10);
    EXPECT_EQ(font.drawn, std::vector<std::string>{"hello"});
    // The font receives the context's clip rectangle as set, with no translation applied.
    EXPECT_EQ(font.clip, Rect(1, 2, 3, 4));
}
