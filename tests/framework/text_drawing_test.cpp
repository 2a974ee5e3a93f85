/*
 * Checks the Widget text helpers by drawing through a fake font that records each piece of text
 * with its position and colour, so wrapping, escapes, alignment and shadows show up as recorded
 * calls and not as pixels. In these cases the fake font's widths come to 10 pixels a character
 * ("abc" is 30 wide). The fixture gives the widget a width of 200, and that width sets where
 * centred lines land. A separate image subclass records blits, which lets the digit-strip drawing
 * be checked by its source rectangles and destination positions.
 */
#include <gtest/gtest.h>

#include "framework/Widget.h"
#include "graphics/MemoryImage.h"
#include "framework/TextFakeFont.h"

namespace Kalder {
namespace {

using Lines = std::vector<std::string>;

struct TextFixture : ::testing::Test {
    TextFixture() {
        widget.width = 200;
        g.SetFont(&font);
    }
    // Clears the recorded calls, wraps the text into a rect at (5, 100) of the given width, and
    // returns the pieces that were drawn; the height is passed back only when asked for.
    Lines Wrap(const std::string& text, int width, int* height = nullptr) {
        font.calls->clear();
        int h = widget.DrawWrappedText(g, Rect(5, 100, width, 0), text, -1, -1);
        if (height) *height = h;
        return font.Texts();
    }
    // The font is installed into g in the constructor, and g draws into canvas, so those members
    // must stay declared in this order.
    test::FakeFont font;
    MemoryImage canvas;
    Graphics g{&canvas};
    Widget widget;
};

TEST_F(TextFixture, WrapsWordsIntoTheWidth) {
    int height = 0;
    // "one two" is 7 characters, which is 70 pixels and just fills the width, so "three" goes onto
    // a second line.
    EXPECT_EQ(Wrap("one two three", 70, &height), (Lines{"one two", "three"}));
    // Lines start at ascent - padding and step by the line spacing: 7, then 19.
    EXPECT_EQ((*font.calls)[0].y, 100 + 7);
    EXPECT_EQ((*font.calls)[1].y, 100 + 19);
    EXPECT_EQ((*font.calls)[0].x, 5);
    EXPECT_EQ(height, 2 + 31 - 12);
    // Measuring must agree with drawing, so layout can size a block of text without drawing it.
    EXPECT_EQ(widget.MeasureWrappedHeight(g, 70, "one two three", -1), height);

    int empty = 0;
    EXPECT_EQ(Wrap("", 70, &empty), Lines{});
    // Empty text draws no line at all, and its height comes out at -3, below zero.
    EXPECT_EQ(empty, 7 + 2 - 12);
}

TEST_F(TextFixture, WrappingCases) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"abcdefghij", 40, {"abcd", "efghij"}},        // a word too wide is cut once
        {"a\n\nb", 100, {"a", "", "b"}},               // two breaks leave an empty line
        {"ab cd\nef", 100, {"ab cd", "ef"}},
        {"abc", 5, {"", "abc"}},                       // not one character fits
        // Irregular spacing, kept as this program has always wrapped it:
        {"aa  bb cc", 50, {"aa", "bb ", "cc"}},        // one extra character per extra space
        {"ab \ncd", 100, {"ab", "", "cd"}},            // spaces before a break add an empty line
        {"x\n  abcdefgh ij", 40, {"x", "  ab", "cdefgh i", "ij"}}, // the carried rest grows
    };
    // A width of 40 holds 4 characters, so "abcdefghij" is cut after "abcd", and the rest stays
    // whole on one line even though it is still too wide.
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST_F(TextFixture, WrappedTextKeepsTheColourAndJustifies) {
    g.SetColor(Color(1, 2, 3));
    font.calls->clear();
    // The last argument 1 places the line flush right: "ab" is 20 wide, so it starts at 100 - 20 =
    // 80. The colour escape makes an empty first call before the red "ab".
    widget.DrawWrappedText(g, Rect(0, 0, 100, 0), "^FF0000^ab", -1, 1);
    ASSERT_EQ(font.calls->size(), 2u);
    EXPECT_EQ((*font.calls)[1].x, 100 - 20);
    EXPECT_EQ((*font.calls)[1].color, Color(255, 0, 0));
    // Wrapped drawing puts the caller's colour back afterwards, while DrawEscapedString below
    // leaves the last escape colour set.
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
}

TEST_F(TextFixture, EscapedStrings) {
    g.SetColor(Color(9, 9, 9));
    // The returned width counts only the visible text: "Red" is 30. The escape is drawn as an
    // empty piece before the colour change.
    EXPECT_EQ(widget.DrawEscapedString(g, "^FF0000^Red", 10, 20, 0, -1, true), 30);
    ASSERT_EQ(font.calls->size(), 2u);
    EXPECT_EQ((*font.calls)[0].text, "");
    EXPECT_EQ((*font.calls)[1].text, "Red");
    EXPECT_EQ((*font.calls)[1].x, 10);
    EXPECT_EQ((*font.calls)[1].color, Color(255, 0, 0));
    EXPECT_EQ(g.GetColor(), Color(255, 0, 0)); // the last colour stays set

    struct Case {
        const char* text;
        Lines pieces;
        int width;
    } cases[] = {
        {"a^^bcdefghij", {"a^bcdefghij"}, 110},   // two carets stand for one
        {"ab^^cd", {"ab^^cd"}, 60},               // too near the end to be an escape
        {"x^00ff00^yz", {"x", "yz"}, 30},         // lower-case digits
        {"^FF0000^", {"^FF0000^"}, 80},           // seven characters after the caret: literal
    };
    for (const auto& c : cases) {
        font.calls->clear();
        // Each case width is the number of characters drawn times 10, so an escape that is taken
        // adds nothing, and a literal one counts in full.
        EXPECT_EQ(widget.DrawEscapedString(g, c.text, 0, 0, 0, -1, true), c.width) << c.text;
        EXPECT_EQ(font.Texts(), c.pieces) << c.text;
    }
    font.calls->clear();
    widget.DrawEscapedString(g, "x^00ff00^yz", 0, 0, 0, -1, true);
    EXPECT_EQ((*font.calls)[1].color, Color(0, 255, 0));

    font.calls->clear();
    // With the last argument false, the string is only measured and nothing is drawn. With true,
    // the 30-pixel string is centred in 100: (100 - 30) / 2 = 35.
    EXPECT_EQ(widget.DrawEscapedString(g, "abc", 0, 0, 100, 0, false), 30);
    EXPECT_TRUE(font.calls->empty());
    widget.DrawEscapedString(g, "abc", 0, 0, 100, 0, true);
    EXPECT_EQ((*font.calls)[0].x, 35);
}

TEST_F(TextFixture, CentredAndShadowedLines) {
    // "abcd" is 40 wide, so it is centred in the widget's 200 at (200 - 40) / 2 = 80. The shadow
    // is drawn first, 1 pixel right and 2 pixels down, at (81, 52), so the text lies on top of it.
    widget.DrawShadowedCenteredLine(g, 50, "abcd", Color(255, 255, 255), Color(0, 0, 0, 128));
    ASSERT_EQ(font.calls->size(), 2u);
    EXPECT_EQ((*font.calls)[0].x, 81);
    EXPECT_EQ((*font.calls)[0].y, 52);
    EXPECT_EQ((*font.calls)[0].color, Color(0, 0, 0, 128));
    EXPECT_EQ((*font.calls)[1].x, 80);
    EXPECT_EQ((*font.calls)[1].color, Color(255, 255, 255));
    EXPECT_EQ(g.GetColor(), Color(255, 255, 255));
    widget.DrawCenteredLine(g, 9, "ab");
    // "ab" is 20 wide: (200 - 20) / 2 = 90.
    EXPECT_EQ((*font.calls)[2].x, 90);
}

// Records the blits of a digit strip.
class BlitLog : public Image {
public:
    BlitLog() {
        width = 1000;
        height = 100;
    }
    // Keeps only the destination x and the source rectangle of each blit; the image, y, colour and
    // mode are ignored.
    void Blt(Image*, int x, int, const Rect& r, const Color&, int) override { blits.push_back({x, r}); }
    struct Blit {
        int x;
        Rect src;
    };
    std::vector<Blit> blits;
};

TEST(TextNumbers, DigitsAndStrips) {
    Widget widget;
    struct Case {
        int n, digits;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {123456789, 9}, {999999999, 9}};
    // 0 counts as one digit.
    for (const auto& c : cases) EXPECT_EQ(widget.CountDigits(c.n), c.digits) << c.n;

    MemoryImage strip;
    // A strip 100 wide holds ten digit cells of 10 pixels, and digit d is taken from x = 10 * d.
    strip.Create(100, 12);
    BlitLog log;
    Graphics g(&log);
    EXPECT_EQ(widget.DrawNumberStrip(g, 0, 5, 5, &strip, 2), 1);
    ASSERT_EQ(log.blits.size(), 1u);
    EXPECT_EQ(log.blits[0].src, Rect(0, 0, 10, 12));
    log.blits.clear();
    // 907 is drawn most significant digit first, from cells 90, 0 and 70. Each step moves by the
    // 10-pixel cell plus the spacing of 2, so the digits land at 5, 17 and 29. The return value is
    // the number of digits drawn.
    EXPECT_EQ(widget.DrawNumberStrip(g, 907, 5, 5, &strip, 2), 3);
    ASSERT_EQ(log.blits.size(), 3u);
    EXPECT_EQ(log.blits[0].x, 5);
    EXPECT_EQ(log.blits[0].src, Rect(90, 0, 10, 12));
    EXPECT_EQ(log.blits[1].x, 17);
    EXPECT_EQ(log.blits[1].src, Rect(0, 0, 10, 12));
    EXPECT_EQ(log.blits[2].x, 29);
    EXPECT_EQ(log.blits[2].src, Rect(70, 0, 10, 12));
}

} // namespace
} // namespace Kalder
