#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fonts/MetricFont.h"

namespace Kalder {

class MemoryImage;

// A font of the system's own faces, found by fontconfig and rasterised anti-aliased by FreeType.
// "SansSerif" stands for the system's sans-serif face. The size is in points at 96 dots per inch;
// the metrics are fixed when the font is made. Text is drawn opaque in the colour's red, green and
// blue, with the top of the glyphs at baseline - ascent + 1, into any image a context draws on.
class SysFont : public MetricFont {
public:
    SysFont(const std::string& faceName, int pointSize, int charSet = 0, bool bold = false, bool italic = false,
            bool underline = false);
    ~SysFont() override;
    SysFont(const SysFont&) = delete;
    SysFont& operator=(const SysFont&) = delete;

    int StringWidth(const std::string& text) override;
    void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clipRect) override;
    std::unique_ptr<Font> Duplicate() override;

    // False when no face could be found or opened: the font then measures 0 and draws nothing.
    bool IsValid() const { return face_ != nullptr; }
    const std::string& FilePath() const { return file_; }
    int PixelSize() const { return pixelSize_; }

private:
    struct Glyph {
        bool loaded = false;
        int left = 0, top = 0, width = 0, height = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    const Glyph& GetGlyph(unsigned char c);

    std::string faceName_;
    int pointSize_, charSet_;
    bool bold_, italic_, underline_;
    std::string file_;
    int pixelSize_ = 0;
    void* face_ = nullptr; // FT_Face, kept out of the header
    int underlinePosition_ = 0, underlineThickness_ = 0;
    std::array<Glyph, 256> glyphs_;
    std::unique_ptr<MemoryImage> scratch_; // the text of one draw, as colour with coverage alpha
};

} // namespace Kalder
