/*
 * Finds a system face through fontconfig, opens it with FreeType at a pixel size derived from the
 * point size, and fixes the font's metrics in the constructor. Glyphs are rendered on first use
 * for each byte and kept as coverage maps. StringWidth sums their advances. DrawString lays the
 * text out twice: first to find the area it covers and clip that area, then to plot coverage as
 * alpha into a scratch image, which is then blitted onto the destination. The FreeType library is
 * created once and shared by every font.
 */
#include "fonts/SysFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {

constexpr int kDotsPerInch = 96;

// Built on first call; when initialisation fails it stays null, and each font made afterwards is
// left without a face.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// The file and face index fontconfig picks for a family and style. Each look-up uses a
// configuration of its own, destroyed afterwards, so nothing of fontconfig outlives it; the few
// answers a run needs are remembered.
bool FindFace(const std::string& faceName, bool bold, bool italic, std::string& file, int& index) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::string, int>> found;
    // The name "SansSerif" is mapped to fontconfig's generic sans-serif family.
    const std::string family = faceName == "SansSerif" ? "sans-serif" : faceName;
    // Example keys: "Mono|bi" for bold italic and "Mono|" for regular.
    const std::string key = family + (bold ? "|b" : "|") + (italic ? "i" : "");
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = found.find(key); it != found.end()) {
        file = it->second.first;
        index = it->second.second;
        return !file.empty();
    }
    // An empty entry is written before searching, so a failed look-up is remembered and later
    // calls return false without searching again.
    found[key] = {"", 0};
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    bool ok = false;
    if (pattern) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Only scalable faces are asked for, because the face is later set to an arbitrary pixel
        // size.
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // These substitutions fill in the pattern's defaults before FcFontMatch.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                file = reinterpret_cast<const char*>(path);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
                found[key] = {file, index};
                ok = true;
            }
            FcPatternDestroy(match);
        }
    }
    FcConfigDestroy(config);
    return ok;
}

// Rounds a 26.6 fixed-point value up to whole pixels: 1000 (15.6 pixels) gives 16.
int Ceil26(long v) { return int((v + 63) >> 6); }

} // namespace

SysFont::SysFont(const std::string& faceName, int pointSize, int charSet, bool bold, bool italic, bool underline)
    : faceName_(faceName), pointSize_(pointSize), charSet_(charSet), bold_(bold), italic_(italic),
      underline_(underline) {
    // The point size at 96 dots per inch, rounded as a multiply-divide rounds.
    pixelSize_ = (std::abs(pointSize) * kDotsPerInch + 36) / 72;
    int index = 0;
    FT_Library lib = Library();
    // Any failure here or below leaves face_ null; file_ may already hold the path that was found.
    if (!lib || pixelSize_ <= 0 || !FindFace(faceName, bold, italic, file_, index)) return;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file_.c_str(), index, &face) != 0) return;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize_)) != 0) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    const FT_Size_Metrics& m = face->size->metrics;
    ascent = Ceil26(m.ascender);
    height = ascent + Ceil26(-m.descender);
    // FreeType gives the underline position in font units, negative below the baseline. Scaling
    // and negating it gives pixels below the baseline, and both values are at least 1.
    underlinePosition_ = std::max(1, Ceil26(-FT_MulFix(face->underline_position, m.y_scale)));
    underlineThickness_ = std::max(1, Ceil26(FT_MulFix(face->underline_thickness, m.y_scale)));
}

SysFont::~SysFont() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::unique_ptr<Font> SysFont::Duplicate() {
    // The duplicate repeats the face look-up and starts with an empty glyph cache.
    auto copy = std::make_unique<SysFont>(faceName_, pointSize_, charSet_, bold_, italic_, underline_);
    copy->height = height;
    copy->ascent = ascent;
    return copy;
}

const SysFont::Glyph& SysFont::GetGlyph(unsigned char c) {
    Glyph& glyph = glyphs_[c];
    if (glyph.loaded) return glyph;
    // Marked loaded before rendering, so a character that fails to load keeps zero size and
    // advance and is not tried again.
    glyph.loaded = true;
    auto face = static_cast<FT_Face>(face_);
    // The game's text is 8-bit; its characters are taken as Latin-1.
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    // The 26.6 advance is rounded to the nearest pixel.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bmp = slot->bitmap;
    // Only 8-bit grey bitmaps are kept; other kinds keep their advance but draw nothing.
    if (bmp.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bmp.width);
    glyph.height = int(bmp.rows);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(bmp.buffer + long(row) * bmp.pitch, glyph.width, glyph.coverage.begin() + long(row) * glyph.width);
    return glyph;
}

int SysFont::StringWidth(const std::string& text) {
    if (!face_) return 0;
    long long width = 0;
    for (unsigned char c : text) width += GetGlyph(c).advance;
    return int(std::min<long long>(width, INT_MAX));
}

void SysFont::DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                         const Rect& clipRect) {
    Image* dest = g.GetDestImage();
    if (!face_ || text.empty() || !dest) return;
    // Lay the glyphs out relative to the baseline at (0, 0), and find what they cover.
    int minX = 0, maxX = 0, minY = -ascent + 1, maxY = minY + height;
    long long pen = 0;
    for (unsigned char c : text) {
        const Glyph& glyph = GetGlyph(c);
        if (glyph.width > 0) {
            minX = int(std::min<long long>(minX, pen + glyph.left));
            maxX = int(std::max<long long>(maxX, pen + glyph.left + glyph.width));
            minY = std::min(minY, -glyph.top);
            maxY = std::max(maxY, glyph.height - glyph.top);
        }
        pen += glyph.advance;
        // Layout stops once the pen passes 1 << 20 pixels.
        if (pen > 1 << 20) break; // far wider than any screen
    }
    maxX = std::max<int>(maxX, int(pen));
    // The top of the text sits at baseline - ascent + 1: the baseline lands one pixel lower than y.
    const int originX = x + g.GetTranslateX();
    const int originY = y + g.GetTranslateY() + 1;
    Rect area(originX + minX, originY + minY, maxX - minX, maxY - minY);
    // Drawing is limited to the area that is inside the context clip, the given clip rectangle and
    // the destination image.
    Rect visible = area.Intersection(g.GetClipRect()).Intersection(clipRect).Intersection(
        Rect(0, 0, dest->width, dest->height));
    if (visible.width <= 0 || visible.height <= 0) return;

    // Only the visible part is rasterised, as colour pixels whose alpha is the glyph coverage.
    if (!scratch_) scratch_ = std::make_unique<MemoryImage>();
    scratch_->Create(visible.width, visible.height);
    uint32_t* bits = scratch_->GetBits();
    const uint32_t rgb = Color(color.red, color.green, color.blue, 0).ToPixel();
    auto plot = [&](int px, int py, uint8_t coverage) {
        px -= visible.x;
        py -= visible.y;
        if (coverage == 0 || px < 0 || py < 0 || px >= visible.width || py >= visible.height) return;
        uint32_t& p = bits[size_t(py) * size_t(visible.width) + size_t(px)];
        // Where glyphs overlap, the larger coverage wins instead of adding up.
        if ((p >> 24) < coverage) p = rgb | (uint32_t(coverage) << 24);
    };
    pen = 0;
    for (unsigned char c : text) {
        const Glyph& glyph = GetGlyph(c);
        const long long gx = originX + pen + glyph.left;
        const int gy = originY - glyph.top;
        // Glyphs wholly left or right of the visible area are skipped; plot discards the pixels
        // that fall outside it.
        if (gx + glyph.width >= visible.x && gx < visible.x + visible.width)
            for (int row = 0; row < glyph.height; ++row)
                for (int col = 0; col < glyph.width; ++col)
                    plot(int(gx + col), gy + row, glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(col)]);
        pen += glyph.advance;
        if (pen > 1 << 20) break;
    }
    // The underline runs from the text start to the final pen position, underlineThickness_ rows
    // thick, at full coverage.
    if (underline_)
        for (int t = 0; t < underlineThickness_; ++t)
            for (int px = 0; px < int(std::min<long long>(pen, 1 << 20)); ++px)
                plot(originX + px, originY + underlinePosition_ + t, 255);
    scratch_->BitsChanged();
    // The colour is already in the pixels, so the scratch image is blitted with white in normal
    // mode.
    dest->Blt(scratch_.get(), visible.x, visible.y, Rect(0, 0, visible.width, visible.height), Color::White,
              DRAWMODE_NORMAL);
}

} // namespace Kalder
