#pragma once
#include "graphics/Font.h"

namespace Kalder {

// The part every font kind shares: four metrics fixed by the kind, and the getters derived from them.
class MetricFont : public Font {
public:
    int GetAscent() override { return ascent; }
    int GetAscentPadding() override { return ascentPadding; }
    int GetDescent() override { return height - ascent; }
    int GetHeight() override { return height; }
    int GetLineSpacingOffset() override { return lineSpacingOffset; }
    int GetLineSpacing() override { return height + lineSpacingOffset; }
    int CharWidth(char c) override { return StringWidth(std::string(1, c)); }

    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;
    int lineSpacingOffset = 0;
};

} // namespace Kalder
