// Reads every baked font descriptor with the game's own image-font code: it must load without a
// single error, cover what its callers draw, and have the metrics the screens were laid out for.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fonts/FontErrorHook.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

const std::string kData = std::string(ORRIN_RUNTIME_DIR) + "/data/";

struct Expected {
    const char* file;
    int ascent, ascentPadding, height, lineSpacingOffset;
    bool latin1;
};

// The metrics chosen in assets/fonts/*.font.
const Expected kFonts[] = {
    {"fontbig.txt", 39, 8, 51, 0, false},
    {"fontmedium.txt", 21, 4, 28, 0, false},
    {"fontsmall.txt", 28, 10, 44, -20, true},
    {"colorlessfont.txt", 19, 4, 24, 0, false},
    {"scorefont.txt", 25, 5, 34, 0, false},
    {"garamondfontmed.txt", 24, 6, 33, 0, true},
    {"garamondfontsmall.txt", 17, 5, 23, -1, true},
    {"garamondfonttiny.txt", 12, 4, 16, -1, false},
    {"fontheader.txt", 21, 4, 28, 0, false},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

class BakedFonts : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        previous = Kalder::SetFontErrorHook(
            [this](const std::string&, const std::string& text) { errors.push_back(text); });
    }
    void TearDown() override { Kalder::SetFontErrorHook(previous); }
    std::vector<std::string> errors;
    Kalder::FontErrorHook previous;
};

TEST_P(BakedFonts, LoadsWithTheLaidOutMetricsAndCoverage) {
    const Expected& e = GetParam();
    Kalder::ImageFont font(kData + e.file);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(font.GetAscent(), e.ascent);
    EXPECT_EQ(font.GetAscentPadding(), e.ascentPadding);
    EXPECT_EQ(font.GetHeight(), e.height);
    EXPECT_EQ(font.GetLineSpacingOffset(), e.lineSpacingOffset);
    for (int c = 32; c <= 126; ++c) EXPECT_GT(font.CharWidth(char(c)), 0) << "character " << c;
    if (e.latin1) {
        for (int c = 160; c <= 255; ++c) EXPECT_GT(font.CharWidth(char(c)), 0) << "character " << c;
    }
    // Outline layers share the fill's advances and kerning, so a string is as wide as its
    // characters plus the face's kerning, which pulls "AV" together.
    EXPECT_LT(font.StringWidth("AV"), font.CharWidth('A') + font.CharWidth('V'));
}

INSTANTIATE_TEST_SUITE_P(All, BakedFonts, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(BakedFontsSizes, TextsFitWhereTheScreensPutThem) {
    Kalder::ImageFont score(kData + "scorefont.txt");
    EXPECT_LE(score.StringWidth("99,999,999"), 160);
    // Equal-width digits keep the counting score from jittering.
    for (char d = '1'; d <= '9'; ++d) EXPECT_EQ(score.CharWidth(d), score.CharWidth('0'));
    Kalder::ImageFont big(kData + "fontbig.txt");
    EXPECT_LE(big.StringWidth("No More Moves!"), 460);
    Kalder::ImageFont medium(kData + "fontmedium.txt");
    EXPECT_LE(medium.StringWidth("No Windowed Mode"), 240);
    Kalder::ImageFont tiny(kData + "garamondfonttiny.txt");
    EXPECT_LE(tiny.StringWidth("then drag the cursor to your target and release the mouse button."), 410);
    EXPECT_LE(tiny.StringWidth("animals gives you"), 110);
}

// The topmost row with ink of a text drawn at baseline 40.
int InkTop(Kalder::ImageFont& font, const std::string& text) {
    Kalder::MemoryImage image;
    image.Create(200, 80);
    Kalder::Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(Kalder::Color(255, 255, 255));
    g.DrawString(text, 10, 40);
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x)
            if ((bits[y * 200 + x] >> 24) > 96) return y;
    return 80;
}

// Numbers read as numbers: the figures stand as tall as capitals (lining), not at the height of
// small letters as old-style figures do ("Time: o:o5").
TEST(BakedFontsFigures, DigitsAreLiningInEveryFace) {
    for (const Expected& e : kFonts) {
        SCOPED_TRACE(e.file);
        Kalder::ImageFont font(kData + e.file);
        const int capital = InkTop(font, "H"), small = InkTop(font, "x");
        ASSERT_LT(capital, small);
        for (const char* digit : {"0", "1", "2", "5"})
            EXPECT_LT(InkTop(font, digit) - capital, small - InkTop(font, digit)) << digit;
    }
}

}  // namespace
