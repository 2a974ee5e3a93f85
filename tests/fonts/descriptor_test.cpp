/*
 * Tests the font descriptor language through FontData: the number and quote helpers, how
 * statements are split into nested lists, the error each malformed statement reports, loading
 * whole files, and what each command does to layers and defines. Most tests set up an ErrorCapture
 * before building a FontData, so fatal errors are collected instead of shown. Each test then
 * checks both the return value and the captured text. The shapes of unreadable files come from the
 * shared HostileFiles list.
 */
#include <gtest/gtest.h>

#include "fonts/DescriptorText.h"
#include "fonts/FontData.h"
#include "fonts/FontTestSupport.h"
#include "platform/HostileFiles.h"

namespace Kalder {
namespace {

using test::ErrorCapture;
using test::TempDir;

std::string DefineText(FontData& data, const std::string& name) {
    auto it = data.defines.find(name);
    return it == data.defines.end() ? "<none>" : DataElementToString(*it->second);
}

// Each case starts v at 99, and every failing case expects 0 afterwards, so a refused conversion
// must still write 0. Hex is taken with 0x or 0X and a leading minus is taken, but a leading plus,
// a fraction, trailing letters and "00x5" are refused.
TEST(DescriptorNumbers, IntegerAndDoubleConversions) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } ints[] = {{"0x1F", true, 31}, {"-12", true, -12}, {"0X0a", true, 10}, {"42", true, 42},
                {"+5", false, 0},   {"1.5", false, 0},  {"", false, 0},     {"12a", false, 0},
                {"1x5", false, 0},  {"0xg", false, 0},  {"00x5", false, 0}};
    for (const auto& c : ints) {
        int v = 99;
        EXPECT_EQ(DescriptorToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // Doubles keep the same sign rule: a leading '+' is refused, and so are a second point and
    // empty text.
    double d = 0;
    EXPECT_TRUE(DescriptorToDouble("1.5", d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_TRUE(DescriptorToDouble("-0.25", d));
    EXPECT_DOUBLE_EQ(d, -0.25);
    EXPECT_FALSE(DescriptorToDouble("+1", d));
    EXPECT_FALSE(DescriptorToDouble("1.2.3", d));
    EXPECT_FALSE(DescriptorToDouble("", d));
}

// A doubled quote of the enclosing kind collapses to one. Text that does not start with a quote
// ("plain'") comes back unchanged.
TEST(DescriptorNumbers, UnquoteKeepsDoubledQuotes) {
    EXPECT_EQ(DescriptorUnquote("'it''s'"), "it's");
    EXPECT_EQ(DescriptorUnquote("\"say \"\"hi\"\" now\""), "say \"hi\" now");
    EXPECT_EQ(DescriptorUnquote("plain'"), "plain'");
}

// All cases run in order against one FontData, so later ones depend on earlier defines. F copies
// A. Inside G, the bare word a resolves to A, while -1 and +2 stay as written. Quotes are dropped
// from list items, but a lone quoted value (D) keeps them, and E shows D's quoted form. A
// backslash escapes parentheses and commas. Commas and spaces both separate items.
TEST(DescriptorTokens, NestedListsQuotesAndEscapes) {
    ErrorCapture errors;
    FontData data;
    struct Case {
        const char* statement;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Define A ((1 2)(3))", "A", "((1, 2), (3))"},
        {"Define B ('x; y', \"q'q\")", "B", "(x; y, q'q)"},
        {"Define C ('\\(lit\\)', 'a\\,b')", "C", "((lit), a,b)"},
        {"define lower (1,2 , 3)", "LOWER", "(1, 2, 3)"},
        {"Define D 'it''s'", "D", "'it''s'"},
        {"Define E (d)", "E", "('it''s')"},
        {"Define F A", "F", "((1, 2), (3))"},
        {"Define G (-1 +2 a)", "G", "(-1, +2, ((1, 2), (3)))"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(data.ExecuteCommand(c.statement)) << c.statement;
        EXPECT_EQ(DefineText(data, c.name), c.expected) << c.statement;
    }
    EXPECT_TRUE(errors.texts.empty());
}

// Each case gets its own capture and FontData, so every statement must raise exactly one error.
// That error's text must contain the message, and its title must be "FATAL ERROR".
TEST(DescriptorTokens, MalformedStatementsReportTheirMessage) {
    struct Case {
        const char* statement;
        const char* message;
    } cases[] = {
        {"Define X abc(", "Unexpected List Start"},
        {"Define X a)", "Unexpected List End"},
        {"Define X 'abc", "Unterminated Single Quotes"},
        {"Define X \"abc", "Unterminated Double Quotes"},
        {"Define X (a (b)", "Unterminated List"},
        {"(a) b", "Missing Command"},
        {"Frobnicate 1", "Unknown Command"},
        {"Define X", "Invalid Number of Parameters"},
        {"Define 5 x", "Invalid Paramater Type"},
        {"Define X (1, nothere)", "Unable to Dereference \"nothere\""},
        {"SetCharMap ('a' 'b') ('c')", "List Size Mismatch"},
        {"LayerSetAscent Nope 3", "Undefined Layer"},
    };
    for (const auto& c : cases) {
        ErrorCapture errors;
        FontData data;
        EXPECT_FALSE(data.ExecuteCommand(c.statement)) << c.statement;
        EXPECT_TRUE(errors.Only(c.message)) << c.statement << " gave "
                                             << (errors.texts.empty() ? "nothing" : errors.texts[0]);
        ASSERT_FALSE(errors.titles.empty());
        EXPECT_EQ(errors.titles[0], "FATAL ERROR");
    }
}

// 100000 open parentheses must fail with a single error, so nesting depth is bounded rather than
// followed one level at a time.
TEST(DescriptorTokens, DeepNestingIsRefusedNotRecursedIntoForever) {
    ErrorCapture errors;
    FontData data;
    EXPECT_FALSE(data.ExecuteCommand("Define X " + std::string(100000, '(')));
    EXPECT_EQ(errors.texts.size(), 1u);
}

TEST(DescriptorFile, ReportsTheLineOfTheSemicolonAndStops) {
    ErrorCapture errors;
    TempDir dir;
    const std::string file = dir.Write("font.txt",
                                       "# a comment with 'quotes; and a semicolon\r\n"
                                       "Define A 1;\n"
                                       "\n"
                                       "Bogus\n"
                                       "   one two;\n"
                                       "Define B 2;\n");
    FontData data;
    EXPECT_FALSE(data.Load(file));
    EXPECT_FALSE(data.loaded);
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0],
              "Font Descriptor Error in " + file + "\r\nUnknown Command on Line 5:\r\n\r\nBogus\none two");
    EXPECT_EQ(DefineText(data, "A"), "1");
    EXPECT_EQ(DefineText(data, "B"), "<none>");
}

// A semicolon inside quotes does not end a statement. '#' only starts a comment at the start of a
// line, spaces allowed, so x#y is a value. The last statement needs no semicolon, and a quoted
// string may span a newline. A second Load of the same object returns false without an error, and
// a missing file also fails without one.
TEST(DescriptorFile, QuotesHashesAndASecondLoad) {
    ErrorCapture errors;
    TempDir dir;
    const std::string file = dir.Write("font.txt",
                                       "Define A 'semi;colon';   Define B x#y;\n"
                                       "  # indented comment\n"
                                       "Define C \"a\nb\"");
    FontData data;
    EXPECT_TRUE(data.Load(file));
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(DefineText(data, "A"), "'semi;colon'");
    EXPECT_EQ(DefineText(data, "B"), "x#y");
    EXPECT_EQ(DefineText(data, "C"), "\"a\nb\"");
    EXPECT_FALSE(data.Load(file));
    EXPECT_TRUE(errors.texts.empty());

    FontData missing;
    EXPECT_FALSE(missing.Load((dir.path / "absent.txt").string()));
    EXPECT_TRUE(errors.texts.empty());
}

// Each hostile shape is built at one path with kMaxFileBytes as its size. Loading must fail, leave
// loaded false and fill problem. The path is then removed for the next shape, which leaves it
// absent for the final "the file is missing" check.
TEST(DescriptorFile, OnlyARegularFileOfADescriptorsSizeIsRead) {
    TempDir dir;
    const std::string file = (dir.path / "font.txt").string();
    for (const auto& hostile : test::HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(hostile.make(file, DescriptorReader::kMaxFileBytes));
        ErrorCapture errors;
        FontData data;
        EXPECT_FALSE(data.Load(file));
        EXPECT_FALSE(data.loaded);
        EXPECT_FALSE(data.problem.empty());
        std::filesystem::remove_all(file);
    }
    FontData missing;
    EXPECT_FALSE(missing.Load(file));
    EXPECT_EQ(missing.problem, "the file is missing");
}

// Define and layer names are matched regardless of case, so "color" reaches COLOR and "main"
// reaches MAIN. Colour components from 0 to 1 are scaled by 255 and truncated: 0.5 gives 127.
TEST(DescriptorCommands, DefinedNamesResolveWithoutRegardToCase) {
    ErrorCapture errors;
    FontData data;
    for (const char* s : {"Define COLOR (1, 0.5, 0, 1)", "CreateLayer Main", "LayerSetColorMult main color"})
        EXPECT_TRUE(data.ExecuteCommand(s)) << s;
    EXPECT_EQ(data.layerNames.at("MAIN")->colorMult, Color(255, 127, 0, 255));

    // Single integer arguments are taken as written, never looked up.
    EXPECT_TRUE(data.ExecuteCommand("Define SIZE 12"));
    EXPECT_FALSE(data.ExecuteCommand("SetDefaultPointSize SIZE"));
    EXPECT_TRUE(errors.Only("Invalid Paramater Type"));
    // The refused statement leaves the point size at its starting 0.
    EXPECT_EQ(data.defaultPointSize, 0);
}

// The first list gives x, y, an ignored width and a height, and each later width starts where the
// previous one ended. Here that gives x 10 width 3, x 13 width 4, then x 17 width 5, all at y 2
// with height 8. A first list of three values is refused.
TEST(DescriptorCommands, HorizontalSpansBecomeRectangles) {
    ErrorCapture errors;
    FontData data;
    EXPECT_TRUE(data.ExecuteCommand("CreateHorzSpanRectList Cells (10, 2, 0, 8) (3, 4, 5)"));
    EXPECT_EQ(DefineText(data, "CELLS"), "((10, 2, 3, 8), (13, 2, 4, 8), (17, 2, 5, 8))");
    EXPECT_FALSE(data.ExecuteCommand("CreateHorzSpanRectList Cells (10, 2, 8) (3)"));
    EXPECT_TRUE(errors.Only("Invalid Paramater Type"));
}

// Entries are applied one by one. 'a' gets 5, two-character 'bc' is refused and sets nothing on
// 'b', and 'd' still gets 7. The command as a whole returns false with one error.
TEST(DescriptorCommands, BadEntriesLeaveTheOthersApplied) {
    ErrorCapture errors;
    FontData data;
    EXPECT_TRUE(data.ExecuteCommand("CreateLayer Main"));
    EXPECT_FALSE(data.ExecuteCommand("LayerSetCharWidths Main ('a' 'bc' 'd') (5 6 7)"));
    EXPECT_TRUE(errors.Only("Invalid Paramater Type"));
    const FontLayer& layer = *data.layerNames.at("MAIN");
    EXPECT_EQ(layer.chars['a'].width, 5);
    EXPECT_EQ(layer.chars['b'].width, 0);
    EXPECT_EQ(layer.chars['d'].width, 7);
}

// 0x10 gives point size 16. Tags are upper-cased whichever quotes they use. A maximum point size
// of -1 is stored as given. In a kerning pair the first character holds the value against the
// second. The checks read layers[1], made by CreateLayerFrom, so they also show that every Main
// field was copied.
TEST(DescriptorCommands, LayerCommandsSetTheirFields) {
    ErrorCapture errors;
    FontData data;
    const char* statements[] = {
        "SetDefaultPointSize 0x10",
        "SetCharMap ('a') ('A')",
        "CreateLayer Main",
        "Define TAGS ('bold' \"Big\")",
        "LayerRequireTags Main Tags",
        "LayerExcludeTags Main (\"thin\")",
        "LayerPointRange Main 8 -1",
        "LayerSetPointSize Main 20",
        "LayerSetDrawMode Main 1",
        "LayerSetColorAdd Main (1 1 1 0)",
        "LayerSetAscent Main 12",
        "LayerSetAscentPadding Main 2",
        "LayerSetLineSpacingOffset Main -1",
        "LayerSetOffset Main (3 -4)",
        "LayerSetSpacing Main 1",
        "LayerSetCharOffsets Main ('x' 'y') ((1 2) (3 4))",
        "LayerSetKerningPairs Main ('AV' 'VA') (-2 300)",
        "LayerSetBaseOrder Main -1",
        "LayerSetCharOrders Main ('x') (5)",
        "CreateLayerFrom Shadow Main",
    };
    for (const char* s : statements) EXPECT_TRUE(data.ExecuteCommand(s)) << s;
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(data.defaultPointSize, 16);
    EXPECT_EQ(data.charMap['a'], 'A');
    ASSERT_EQ(data.layers.size(), 2u);
    const FontLayer& l = *data.layers[1];
    EXPECT_EQ(l.requiredTags, (std::vector<std::string>{"BOLD", "BIG"}));
    EXPECT_EQ(l.excludedTags, (std::vector<std::string>{"THIN"}));
    EXPECT_EQ(l.minPointSize, 8);
    EXPECT_EQ(l.maxPointSize, -1);
    EXPECT_EQ(l.pointSize, 20);
    EXPECT_EQ(l.drawMode, 1);
    EXPECT_EQ(l.colorAdd, Color(255, 255, 255, 0));
    EXPECT_EQ(l.ascent, 12);
    EXPECT_EQ(l.ascentPadding, 2);
    EXPECT_EQ(l.lineSpacingOffset, -1);
    EXPECT_EQ(l.offset.x, 3);
    EXPECT_EQ(l.offset.y, -4);
    EXPECT_EQ(l.spacing, 1);
    EXPECT_EQ(l.chars['y'].offset.x, 3);
    EXPECT_EQ(l.chars['A'].kerning['V'], -2);
    // Worked: 300 - 256 = 44.
    EXPECT_EQ(l.chars['V'].kerning['A'], 44); // 300 truncated to 8 signed bits
    EXPECT_EQ(l.baseOrder, -1);
    EXPECT_EQ(l.chars['x'].order, 5);

    // Draw mode accepts 1 but refuses 2.
    EXPECT_FALSE(data.ExecuteCommand("LayerSetDrawMode Main 2"));
    EXPECT_TRUE(errors.Only("Invalid Paramater Type"));
}

// A name that differs only in case reports "Layer Already Exists", yet the command returns true
// and still appends a layer. The name keeps pointing at the first layer.
TEST(DescriptorCommands, SecondLayerUnderANameIsKeptButNotNamed) {
    ErrorCapture errors;
    FontData data;
    EXPECT_TRUE(data.ExecuteCommand("CreateLayer Main"));
    EXPECT_TRUE(data.ExecuteCommand("CreateLayer main"));
    EXPECT_TRUE(errors.Only("Layer Already Exists"));
    EXPECT_EQ(data.layers.size(), 2u);
    EXPECT_EQ(data.layerNames.at("MAIN"), data.layers[0].get());
}

// The image path is joined to the descriptor's folder. Backslashes become slashes, "." is dropped
// and ".." removes one folder. Above the root of an absolute path ".." stops at "/", while with no
// folder in a relative path it is kept. An absolute image path is used as is.
TEST(DescriptorPaths, ImagePathsAreTakenFromTheDescriptorsFolder) {
    EXPECT_EQ(ResolveFontPath("data/font.txt", "sheet"), "data/sheet");
    EXPECT_EQ(ResolveFontPath("data\\font.txt", "..\\images\\.\\sheet.png"), "images/sheet.png");
    EXPECT_EQ(ResolveFontPath("/game/data/font.txt", "../../../x"), "/x");
    EXPECT_EQ(ResolveFontPath("font.txt", "../x"), "../x");
    EXPECT_EQ(ResolveFontPath("data/font.txt", "/abs/x"), "/abs/x");
}

} // namespace
} // namespace Kalder
