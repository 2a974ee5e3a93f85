/*
 * Tests ImageFont on descriptors written to a temporary folder: measuring, drawing order and
 * colour per layer, choosing layers by point size and tags, scaled sheets, the glyph cap,
 * duplication, broken descriptors and real PNG files. RecordingImage is the drawing target and
 * records each Blt instead of drawing. SheetLoader swaps FontData's image loader for one that
 * makes blank 64x16 sheets, so most tests need no image files. FontFixture builds its members in
 * declaration order, so the error capture and loader exist before the font reads the file, and the
 * font is destroyed before the loader is restored.
 */
#include <gtest/gtest.h>

#include "fonts/FontData.h"
#include "fonts/FontTestSupport.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Kalder {
namespace {

using test::ErrorCapture;
using test::TempDir;

// A destination that records every glyph blit instead of drawing it.
class RecordingImage : public Image {
public:
    // One recorded call: source sheet, destination position, source rectangle, colour and draw
    // mode, exactly as passed to Blt.
    struct Blit {
        Image* src;
        int x, y;
        Rect rect;
        Color color;
        int mode;
    };
    // Only the size is set and no pixels are made, since Blt just records.
    RecordingImage() {
        width = 1 << 24;
        height = 4000;
    }
    void Blt(Image* src, int x, int y, const Rect& r, const Color& c, int mode) override {
        blits.push_back({src, x, y, r, c, mode});
    }
    std::vector<Blit> blits;
};

// Hands in a 64x16 sheet for any path that ends in "sheet.png" and counts the loads.
class SheetLoader {
public:
    // Paths shorter than nine characters or with another ending get nullptr, which the font
    // reports as "Failed to Load Image", as the missing.png case shows. Each match makes a fresh
    // blank sheet and adds one to loads.
    SheetLoader() {
        old_ = FontData::SetImageLoader([this](const std::string& path) -> std::unique_ptr<Image> {
            if (path.size() < 9 || path.substr(path.size() - 9) != "sheet.png") return nullptr;
            ++loads;
            auto image = std::make_unique<MemoryImage>();
            image->Create(64, 16);
            return image;
        });
    }
    ~SheetLoader() { FontData::SetImageLoader(old_); }
    int loads = 0;

private:
    FontData::ImageLoader old_;
};

// Two layers over one sheet: a fill and a shadow drawn under it.
const char* kTwoLayers = R"(
SetDefaultPointSize 10;
CreateLayer Main;
LayerSetImage Main 'sheet.png';
LayerSetImageMap Main ('A' 'B' 'C') ((0 0 8 12) (8 0 6 10) (14 0 4 4));
LayerSetCharWidths Main ('A' 'B' 'C') (8 6 4);
LayerSetAscent Main 9;
LayerSetSpacing Main 1;
LayerSetKerningPairs Main ('AB') (-3);
CreateLayer Shadow;
LayerSetImage Shadow 'sheet.png';
LayerSetImageMap Shadow ('A' 'B') ((0 0 8 12) (8 0 6 10));
LayerSetCharWidths Shadow ('A' 'B') (9 7);
LayerSetOffset Shadow (1 1);
LayerSetBaseOrder Shadow -1;
LayerSetColorMult Shadow (0 0 0 0.5);
)";

struct FontFixture {
    explicit FontFixture(const std::string& descriptor) : file(dir.Write("data/font.txt", descriptor)), font(file) {}
    ErrorCapture errors;
    SheetLoader loader;
    TempDir dir;
    std::string file;
    ImageFont font;
};

TEST(ImageFont, MeasuresWithKerningSpacingAndTheWidestLayer) {
    FontFixture f(kTwoLayers);
    ASSERT_TRUE(f.errors.texts.empty()) << f.errors.texts[0];
    EXPECT_EQ(f.loader.loads, 1); // both layers share the sheet
    EXPECT_EQ(f.font.StringWidth(""), 0);
    EXPECT_EQ(f.font.StringWidth("A"), 9);  // the shadow is wider
    EXPECT_EQ(f.font.StringWidth("C"), 4);  // the shadow has no C
    // Main: A 8 + kern -3 + spacing 1 = 6, then B 6. Shadow: A 9, then B 7. The pen takes the
    // furthest layer after each character: 9, then 9 + 7.
    EXPECT_EQ(f.font.StringWidth("AB"), 16);
    EXPECT_EQ(f.font.StringWidth("CC"), 9); // spacing between the two, none after the last
    // Height is the tallest glyph rectangle, 12 from A, and descent is what lies below the ascent:
    // 12 - 9 = 3.
    EXPECT_EQ(f.font.GetAscent(), 9);
    EXPECT_EQ(f.font.GetHeight(), 12);
    EXPECT_EQ(f.font.GetDescent(), 3);
    // The widest layer's advance for B wins: shadow 7 over Main 6.
    EXPECT_EQ(f.font.CharWidth('B'), 7);
}

// The shadow is offset (1, 1) and sets no ascent, so its first glyph lands at 100 + 10 + 1, 50 +
// 20 + 1. Fills sit at the baseline minus ascent 9. The second glyph of each layer starts at 9
// past the first, the furthest advance after A, not Main's kerned 6. The shadow alpha 127 comes
// from its 0.5 multiplier, while Main has none and keeps the given colour.
TEST(ImageFont, ShadowLayerIsDrawnUnderTheWholeString) {
    FontFixture f(kTwoLayers);
    RecordingImage canvas;
    Graphics g(&canvas);
    g.Translate(100, 50);
    g.SetColor(Color(200, 100, 50, 255));
    f.font.DrawString(g, 10, 20, "AB", g.GetColor(), g.GetClipRect());
    ASSERT_EQ(canvas.blits.size(), 4u);
    // Shadows first (bucket 127), then fills (bucket 128), each in string order.
    const Color shadow(0, 0, 0, 127), fill(200, 100, 50, 255);
    EXPECT_EQ(canvas.blits[0].x, 100 + 10 + 1);
    EXPECT_EQ(canvas.blits[0].y, 50 + 20 + 1);
    EXPECT_EQ(canvas.blits[0].color, shadow);
    EXPECT_EQ(canvas.blits[1].x, 100 + 10 + 9 + 1);
    EXPECT_EQ(canvas.blits[1].color, shadow);
    EXPECT_EQ(canvas.blits[2].x, 110);
    EXPECT_EQ(canvas.blits[2].y, 50 + 20 - 9);
    EXPECT_EQ(canvas.blits[2].rect, Rect(0, 0, 8, 12));
    EXPECT_EQ(canvas.blits[2].color, fill);
    EXPECT_EQ(canvas.blits[3].x, 119);
    EXPECT_EQ(canvas.blits[3].rect, Rect(8, 0, 6, 10));
    // The context is left as it was.
    EXPECT_EQ(g.GetColor(), fill);
    EXPECT_FALSE(g.GetColorizeImages());
}

// Taking the bucket as 128 plus the order, which puts the shadow's -1 in 127, -200 gives -72 and
// 500 gives 628, clamped to 0 and 255. So Main A is drawn first although it comes second in "BA",
// and Main B comes last. The shadow of B is at pen 0 plus offset 1.
TEST(ImageFont, GlyphOrdersAreClampedIntoTheOuterBuckets) {
    FontFixture f(std::string(kTwoLayers) + "LayerSetCharOrders Main ('A' 'B') (-200 500);");
    RecordingImage canvas;
    Graphics g(&canvas);
    f.font.DrawString(g, 0, 20, "BA", Color::White, g.GetClipRect());
    ASSERT_EQ(canvas.blits.size(), 4u);
    EXPECT_EQ(canvas.blits[0].rect, Rect(0, 0, 8, 12)); // Main A, bucket 0
    EXPECT_EQ(canvas.blits[3].rect, Rect(8, 0, 6, 10)); // Main B, bucket 255
    EXPECT_EQ(canvas.blits[1].x, 1);                    // then the shadows in string order
}

// ColorAdd raises RGB to 255 while alpha comes only from the multiplier: 200 * 127 / 255 = 99 in
// integers. Mode 1 reaches the blit as additive, and the context's own mode is restored.
TEST(ImageFont, ColorAddAndDrawMode) {
    FontFixture f(R"(CreateLayer L; LayerSetImage L 'sheet.png'; LayerSetImageMap L ('x') ((0 0 2 2));
                     LayerSetColorAdd L (1 1 1 0); LayerSetColorMult L (1 1 1 0.5); LayerSetDrawMode L 1;)");
    RecordingImage canvas;
    Graphics g(&canvas);
    f.font.DrawString(g, 0, 0, "x", Color(10, 20, 30, 200), g.GetClipRect());
    ASSERT_EQ(canvas.blits.size(), 1u);
    EXPECT_EQ(canvas.blits[0].color, Color(255, 255, 255, 200 * 127 / 255));
    EXPECT_EQ(canvas.blits[0].mode, DRAWMODE_ADDITIVE);
    EXPECT_EQ(g.GetDrawMode(), DRAWMODE_NORMAL);
}

// At 12, Any has no limits, Big covers 12 upward with -1 as no top, and Thin passes because no
// BOLD tag is set. Mid covers 8 to 11, and at 7 neither Big nor Mid applies. The lambda calls
// Prepare before reading ActiveLayers so each change is applied. Tags act as a list with repeats:
// "bold" added twice needs two removals before Thin returns.
TEST(ImageFont, LayersAreChosenBySizeAndTags) {
    FontFixture f(R"(SetDefaultPointSize 12;
        CreateLayer Any; CreateLayer Big; LayerPointRange Big 12 -1;
        CreateLayer Mid; LayerPointRange Mid 8 11;
        CreateLayer Bold; LayerRequireTags Bold ('bold');
        CreateLayer Thin; LayerExcludeTags Thin ('BOLD');)");
    auto chosen = [&] {
        f.font.Prepare();
        std::string names;
        for (const auto& a : f.font.ActiveLayers())
            for (const auto& [name, layer] : f.font.Data().layerNames)
                if (layer == a->baseLayer) names += name + " ";
        return names;
    };
    EXPECT_EQ(chosen(), "ANY BIG THIN ");
    f.font.SetPointSize(11);
    EXPECT_EQ(chosen(), "ANY MID THIN ");
    f.font.SetPointSize(40);
    EXPECT_EQ(chosen(), "ANY BIG THIN ");
    f.font.SetPointSize(7);
    EXPECT_EQ(chosen(), "ANY THIN ");

    EXPECT_TRUE(f.font.AddTag("bold"));
    EXPECT_EQ(chosen(), "ANY BOLD ");
    EXPECT_TRUE(f.font.AddTag("bold")); // stored upper-cased, compared as given
    EXPECT_FALSE(f.font.AddTag("BOLD"));
    EXPECT_TRUE(f.font.RemoveTag("Bold"));
    EXPECT_EQ(chosen(), "ANY BOLD "); // the second copy still selects it
    EXPECT_TRUE(f.font.RemoveTag("bold"));
    EXPECT_FALSE(f.font.RemoveTag("bold"));
    EXPECT_EQ(chosen(), "ANY THIN ");
}

// At point size 20 the layer uses the loaded sheet itself. At 10, every size is halved with
// integer division: widths 10→5 and 7→3, rectangles 10x16→5x8 and 7x9→3x4. These are packed side
// by side into a new 8x8 sheet. The drawn top is 20 - 7 because the ascent 14 is halved for
// placement.
TEST(ImageFont, ScaledLayersGetTheirOwnSheetOncePerChange) {
    FontFixture f(R"(SetDefaultPointSize 20; CreateLayer L; LayerSetPointSize L 20; LayerSetImage L 'sheet.png';
                     LayerSetImageMap L ('a' 'b') ((0 0 10 16) (10 0 7 9)); LayerSetCharWidths L ('a' 'b') (10 7);
                     LayerSetAscent L 14; CreateLayer Plain; LayerSetCharWidths Plain ('a') (3);)");
    const FontLayer& layer = *f.font.Data().layers[0];
    ASSERT_EQ(f.font.ActiveLayers().size(), 2u);
    EXPECT_EQ(f.font.ActiveLayers()[0]->image, layer.image);
    EXPECT_EQ(f.font.StringWidth("ab"), 17);

    f.font.SetPointSize(10);
    EXPECT_EQ(f.font.StringWidth("ab"), 8); // 10/2 + 7/2; the unscaled layer adds only 3
    const auto& active = *f.font.ActiveLayers()[0];
    ASSERT_NE(active.ownedImage, nullptr);
    const Image* sheet = active.image;
    EXPECT_EQ(sheet->width, 5 + 3);
    EXPECT_EQ(sheet->height, 8);
    EXPECT_EQ(active.charRects['a'], Rect(0, 0, 5, 8));
    EXPECT_EQ(active.charRects['b'], Rect(5, 0, 3, 4));
    RecordingImage canvas;
    Graphics g(&canvas);
    f.font.DrawString(g, 0, 20, "a", Color::White, g.GetClipRect());
    EXPECT_EQ(f.font.ActiveLayers()[0]->image, sheet); // not rebuilt by drawing
    ASSERT_EQ(canvas.blits.size(), 1u);
    EXPECT_EQ(canvas.blits[0].y, 20 - 7);
    EXPECT_EQ(f.font.GetAscent(), 14); // metrics stay unscaled
}

// Each character yields one blit per layer, and both drawing and StringWidth stop at the same cap,
// so the measured width matches what is drawn.
TEST(ImageFont, LongTextsAreCutAtTheGlyphCap) {
    FontFixture f(kTwoLayers);
    const std::string text(3000, 'B');
    RecordingImage canvas;
    Graphics g(&canvas);
    f.font.DrawString(g, 0, 0, text, Color::White, g.GetClipRect());
    EXPECT_EQ(canvas.blits.size(), size_t(ImageFont::kMaxGlyphs));
    // 2048 characters fit, 7 pixels each (B is 6 + spacing 1 in the fill, 7 in the shadow).
    EXPECT_EQ(f.font.StringWidth(text), 2048 * 7);
}

// Duplicate shares the FontData, raising refCount, and copies point size and tags. Releasing the
// copy lowers refCount again. GetDefine ignores case, prints list items without quotes and returns
// "" for an unknown name.
TEST(ImageFont, DuplicatesShareTheDescriptor) {
    FontFixture f(kTwoLayers + std::string("Define Greeting ('hi' 3);"));
    f.font.SetPointSize(5);
    f.font.AddTag("x");
    std::unique_ptr<Font> copy = f.font.Duplicate();
    auto* dup = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(f.font.Data().refCount, 2);
    EXPECT_EQ(&dup->Data(), &f.font.Data());
    EXPECT_EQ(dup->GetPointSize(), 5);
    EXPECT_TRUE(dup->HasTag("X"));
    EXPECT_EQ(dup->GetDefine("greeting"), "(hi, 3)");
    EXPECT_EQ(dup->GetDefine("nothing"), "");
    EXPECT_EQ(dup->StringWidth("AB"), f.font.StringWidth("AB"));
    copy.reset();
    EXPECT_EQ(f.font.Data().refCount, 1);
}

// Each descriptor fails with exactly one error, after which the font measures 0 and draws nothing.
// In the last case even widths that were set before the error are not used.
TEST(ImageFont, BrokenDescriptorsGiveAQuietFont) {
    struct Case {
        const char* descriptor;
        const char* message;
    } cases[] = {
        {"CreateLayer L; LayerSetImageMap L ('a') ((0 0 1 1));", "Layer image not set"},
        {"CreateLayer L; LayerSetImage L 'sheet.png'; LayerSetImageMap L ('a') ((60 0 5 1));",
         "Image rectangle out of bounds"},
        {"CreateLayer L; LayerSetImage L 'missing.png';", "Failed to Load Image"},
        {"CreateLayer L; LayerSetCharWidths L ('a') (5); Oops;", "Unknown Command"},
    };
    for (const auto& c : cases) {
        FontFixture f(c.descriptor);
        EXPECT_TRUE(f.errors.Only(c.message)) << c.descriptor;
        EXPECT_EQ(f.font.StringWidth("aaa"), 0);
        RecordingImage canvas;
        Graphics g(&canvas);
        f.font.DrawString(g, 0, 0, "aaa", Color::White, g.GetClipRect());
        EXPECT_TRUE(canvas.blits.empty());
    }
}

TEST(ImageFont, DrawsIntoAMemoryImage) {
    FontFixture f(R"(CreateLayer L; LayerSetImage L 'sheet.png'; LayerSetImageMap L ('a') ((0 0 2 2));
                     LayerSetCharWidths L ('a') (2);)");
    // Paint the glyph cell of the loaded sheet white.
    auto* sheet = static_cast<MemoryImage*>(f.font.Data().layers[0]->image);
    // Indices 0, 1, 64 and 65 are the 2x2 cell at the top left of the 64-pixel-wide sheet.
    uint32_t* bits = sheet->GetBits();
    bits[0] = bits[1] = bits[64] = bits[65] = 0xFFFFFFFF;
    sheet->BitsChanged();
    MemoryImage canvas;
    canvas.Create(8, 8);
    Graphics g(&canvas);
    g.Translate(1, 1);
    g.SetColor(Color(255, 0, 0));
    g.DrawString("a", 2, 3);
    g.SetFont(&f.font);
    g.DrawString("a", 2, 3);
    const uint32_t* out = canvas.GetBits();
    // A colourised white glyph: full red comes out as 255 * 255 * 255 / 65536.
    EXPECT_EQ(out[4 * 8 + 3], Color(253, 0, 0).ToPixel());
    EXPECT_EQ(out[5 * 8 + 4], Color(253, 0, 0).ToPixel());
    EXPECT_EQ(out[3 * 8 + 3], 0u);
}

} // namespace
} // namespace Kalder

namespace Kalder {
namespace {

// Writes a real 6x3 PNG under images/. The descriptor in data/ names '../images/glyphs' without an
// extension, so the path is resolved from the descriptor's folder and the image is still found.
// Height 3 comes from a's 3-high rectangle.
TEST(ImageFontFiles, GlyphSheetsAreReadFromTheDescriptorsFolder) {
    test::ErrorCapture errors;
    test::TempDir dir;
    std::vector<uint32_t> pixels(6 * 3, 0xFF00FF00u);
    std::filesystem::create_directories(dir.path / "images");
    ASSERT_TRUE(WritePng(pixels.data(), 6, 3, (dir.path / "images" / "glyphs.png").string()));
    const std::string file = dir.Write("data/font.txt", "CreateLayer L; LayerSetImage L '../images/glyphs';\n"
                                                        "LayerSetImageMap L ('a' 'b') ((0 0 3 3) (3 0 3 2));");
    ImageFont font(file);
    ASSERT_TRUE(errors.texts.empty()) << errors.texts[0];
    ASSERT_NE(font.Data().layers[0]->image, nullptr);
    EXPECT_EQ(font.Data().layers[0]->image->width, 6);
    EXPECT_EQ(font.GetHeight(), 3);
}

} // namespace
} // namespace Kalder

namespace Kalder {
namespace {

// LayerSetImageMap takes defined names for both lists. The spans start at x 2 and run 8, 6 and 4
// wide, giving 2, 10 and 16, all at y 1 and 12 high. The layer height is the tallest rectangle,
// 12.
TEST(ImageFontFiles, ImageMapsTakeNamedSpanLists) {
    test::ErrorCapture errors;
    test::TempDir dir;
    SheetLoader loader;
    ImageFont font(dir.Write("font.txt", "CreateLayer L; LayerSetImage L 'sheet.png';\n"
                                         "Define Glyphs ('A' 'B' 'C');\n"
                                         "CreateHorzSpanRectList Cells (2 1 0 12) (8 6 4);\n"
                                         "LayerSetImageMap L Glyphs Cells;"));
    ASSERT_TRUE(errors.texts.empty()) << errors.texts[0];
    const FontLayer& layer = *font.Data().layers[0];
    EXPECT_EQ(layer.chars['A'].imageRect, Rect(2, 1, 8, 12));
    EXPECT_EQ(layer.chars['B'].imageRect, Rect(10, 1, 6, 12));
    EXPECT_EQ(layer.chars['C'].imageRect, Rect(16, 1, 4, 12));
    EXPECT_EQ(layer.height, 12);
}

} // namespace
} // namespace Kalder
