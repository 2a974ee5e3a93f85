#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Kalder {

class FontData;
class Image;

struct FontPoint {
    int x = 0, y = 0;
};

// One glyph slot of a layer.
struct CharData {
    Rect imageRect;
    FontPoint offset;
    // Added to the advance when the indexed glyph slot follows this one.
    std::array<int8_t, 256> kerning{};
    int width = 0;
    int order = 0;
};

// One look of every glyph (a fill, a shadow, an outline...) built by a font descriptor. Layers are
// drawn together; which of them a font uses depends on its point size and tags.
struct FontLayer {
    FontData* fontData = nullptr;
    std::vector<std::string> requiredTags, excludedTags; // upper-cased
    std::array<CharData, 256> chars{};
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    Image* image = nullptr; // owned by the font data's image cache
    int drawMode = -1;      // -1: the drawing context's mode
    FontPoint offset;
    int spacing = 0;
    int minPointSize = -1, maxPointSize = -1; // -1 as maximum: no upper bound
    int pointSize = 0;                        // 0: never rescaled
    int ascent = 0, ascentPadding = 0;
    int height = 0; // tallest glyph rectangle, set by the image map
    int lineSpacingOffset = 0;
    int baseOrder = 0;
};

} // namespace Kalder
