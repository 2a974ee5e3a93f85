#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

struct hb_font_t;

namespace Kalder {

// One FreeType face at one pixel size, with grey anti-aliasing and light hinting. Characters are
// shaped by HarfBuzz with lining figures (OpenType 'lnum'), so faces whose default digits are
// old-style still bake numbers that read as numbers; HarfBuzz also gives the pair kerning, from
// whichever of the 'kern' and GPOS tables the face has.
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

    // The glyph a character is shaped to, drawn.
    Glyph Render(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const;
    // Kerning between two characters in whole pixels (negative pulls them together).
    int Kerning(uint32_t left, uint32_t right) const;
    int Ascender() const;
    int Descender() const;  // positive, below the baseline

    // Finds a font file by name under the system font folders.
    static std::string Locate(const std::string& fileName);

private:
    struct Shaped {
        std::vector<uint32_t> glyphs;
        std::vector<int> advances;  // 26.6 pixels
    };
    Shaped Shape(const std::vector<uint32_t>& text) const;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
};

}  // namespace Kalder
