/*
 * Wraps one FreeType face at a pixel size, together with a HarfBuzz font built on it. Shape runs
 * text through HarfBuzz with kFeatures and returns glyph ids and 26.6 advances. Render and Kerning
 * both build on Shape: Render uses it to pick the glyph a character shapes to before FreeType
 * draws it, and Kerning compares advances with and without a following character. Every method
 * reads face_ or shaper_, so each needs a constructed object.
 */
#include "FontFace.h"

#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Kalder {

namespace {

// Lining figures wherever a face offers a choice; no ligatures or contextual forms, so every
// character stays one glyph of its own.
const hb_feature_t kFeatures[] = {
    {HB_TAG('l', 'n', 'u', 'm'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

}  // namespace

FontFace::FontFace(const std::string& path, int pixelSize) {
    // The library, face, size and shaper are set up in that order, each needing the one before it.
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(library_, path.c_str(), 0, &face_)) throw std::runtime_error("cannot open font " + path);
    if (FT_Set_Pixel_Sizes(face_, 0, pixelSize)) throw std::runtime_error("cannot size font " + path);
    shaper_ = hb_ft_font_create_referenced(face_);
    if (!shaper_) throw std::runtime_error("cannot shape with font " + path);
}

FontFace::~FontFace() {
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::string FontFace::Locate(const std::string& fileName) {
    // Two roots are searched recursively, and the first file whose name matches exactly is
    // returned. A directory error ends the search in that root only.
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == fileName) return it->path().string();
        }
    }
    throw std::runtime_error("font " + fileName + " is not installed (see tools/install-deps.sh)");
}

// Glyph index 0 is the missing-glyph slot, so any other index means the face maps the character.
bool FontFace::HasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint) != 0; }

FontFace::Shaped FontFace::Shape(const std::vector<uint32_t>& text) const {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, text.data(), int(text.size()), 0, int(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    // Shapes as left-to-right Latin in English, with the features in kFeatures.
    hb_shape(shaper_, buffer, kFeatures, sizeof kFeatures / sizeof kFeatures[0]);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    Shaped out;
    for (unsigned i = 0; i < n; ++i) {
        out.glyphs.push_back(info[i].codepoint);
        out.advances.push_back(pos[i].x_advance);
    }
    hb_buffer_destroy(buffer);
    return out;
}

FontFace::Glyph FontFace::Render(uint32_t codepoint) const {
    Glyph g;
    const Shaped shaped = Shape({codepoint});
    // A single shaped glyph is used when shaping gives exactly one, which is how a 'lnum'
    // substitution reaches the bitmap; any other result falls back to the plain character map.
    const FT_UInt index = shaped.glyphs.size() == 1 ? shaped.glyphs[0] : FT_Get_Char_Index(face_, codepoint);
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_LIGHT))
        throw std::runtime_error("cannot render a glyph");
    FT_GlyphSlot slot = face_->glyph;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // The advance is 26.6 fixed point rounded to whole pixels: for example, 600 (9.375 px) + 32 =
    // 632, and 632 >> 6 gives 9.
    g.advance = int((slot->advance.x + 32) >> 6);
    g.coverage.resize(size_t(g.width) * g.height);
    // Rows are copied through the bitmap pitch, so any padding at the end of FreeType's rows is
    // dropped.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

int FontFace::Kerning(uint32_t left, uint32_t right) const {
    if (!HasGlyph(left) || !HasGlyph(right)) return 0;
    // The pair's first advance against the character's own: what the face adds between them.
    const Shaped pair = Shape({left, right}), alone = Shape({left});
    if (pair.glyphs.size() != 2 || alone.glyphs.size() != 1) return 0;
    // For example, an advance of 512 in the pair against 576 alone gives -64 / 64 = -1 pixel.
    return int(std::lround((pair.advances[0] - alone.advances[0]) / 64.0));
}

// Size metrics are 26.6 fixed point and rounded the same way. FreeType's descender is negative, so
// it is negated to give a positive depth.
int FontFace::Ascender() const { return int((face_->size->metrics.ascender + 32) >> 6); }
int FontFace::Descender() const { return int((-face_->size->metrics.descender + 32) >> 6); }

}  // namespace Kalder
