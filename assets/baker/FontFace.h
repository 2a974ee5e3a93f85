#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kalder {

// One FreeType face at one pixel size, with grey anti-aliasing and light hinting. Gives glyph
// coverage bitmaps, advances and pair kerning, from the 'kern' table where the face has one and
// from the OpenType GPOS pair adjustments otherwise.
class FontFace {
public:
    struct Glyph {
        int width = 0, height = 0;  // bitmap size
        int left = 0, top = 0;      // bitmap origin relative to the pen and the baseline (top is up)
        int advance = 0;            // whole pixels
        std::vector<uint8_t> coverage;
    };

    FontFace(const std::string& path, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    Glyph Render(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const;
    // Kerning between two characters in whole pixels (negative pulls them together).
    int Kerning(uint32_t left, uint32_t right);
    int Ascender() const;
    int Descender() const;  // positive, below the baseline

    // Finds a font file by name under the system font folders.
    static std::string Locate(const std::string& fileName);

private:
    void LoadGposPairs();

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int pixelSize_;
    bool gposLoaded_ = false;
    std::map<std::pair<unsigned, unsigned>, int> gposPairs_;  // font units
};

// Reads the first-glyph x-advance adjustments of GPOS pair positioning (lookup type 2, also
// inside extension lookups) reached from the 'kern' feature. Earlier subtables win.
std::map<std::pair<unsigned, unsigned>, int> ReadGposPairKerning(const std::vector<uint8_t>& gpos);

}  // namespace Kalder
