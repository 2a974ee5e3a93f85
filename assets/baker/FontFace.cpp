#include "FontFace.h"

#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Kalder {

FontFace::FontFace(const std::string& path, int pixelSize) : pixelSize_(pixelSize) {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(library_, path.c_str(), 0, &face_)) throw std::runtime_error("cannot open font " + path);
    if (FT_Set_Pixel_Sizes(face_, 0, pixelSize)) throw std::runtime_error("cannot size font " + path);
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::string FontFace::Locate(const std::string& fileName) {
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

bool FontFace::HasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(face_, codepoint) != 0; }

FontFace::Glyph FontFace::Render(uint32_t codepoint) const {
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(face_, codepoint);
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_LIGHT))
        throw std::runtime_error("cannot render a glyph");
    FT_GlyphSlot slot = face_->glyph;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.coverage.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

int FontFace::Kerning(uint32_t left, uint32_t right) {
    FT_UInt a = FT_Get_Char_Index(face_, left), b = FT_Get_Char_Index(face_, right);
    if (!a || !b) return 0;
    if (FT_HAS_KERNING(face_)) {
        FT_Vector k;
        if (FT_Get_Kerning(face_, a, b, FT_KERNING_DEFAULT, &k)) return 0;
        return int(std::lround(k.x / 64.0));
    }
    if (!gposLoaded_) LoadGposPairs();
    auto it = gposPairs_.find({a, b});
    if (it == gposPairs_.end()) return 0;
    return int(std::lround(double(it->second) * pixelSize_ / face_->units_per_EM));
}

int FontFace::Ascender() const { return int((face_->size->metrics.ascender + 32) >> 6); }
int FontFace::Descender() const { return int((-face_->size->metrics.descender + 32) >> 6); }

void FontFace::LoadGposPairs() {
    gposLoaded_ = true;
    FT_ULong length = 0;
    const FT_ULong tag = FT_MAKE_TAG('G', 'P', 'O', 'S');
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) || length == 0) return;
    std::vector<uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face_, tag, 0, table.data(), &length)) return;
    gposPairs_ = ReadGposPairKerning(table);
}

}  // namespace Kalder
