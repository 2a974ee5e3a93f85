#pragma once
#include <memory>
#include <string>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Kalder {

class Graphics;

// The interface all text is measured and drawn through; image fonts and system fonts implement it.
// Metrics are in pixels. DrawString takes the left end of the baseline in the context's untranslated
// coordinates: the font applies the context's translation and the clip rectangle it is given.
class Font {
public:
    virtual ~Font() = default;

    virtual int GetAscent() = 0;
    virtual int GetAscentPadding() = 0;
    virtual int GetDescent() = 0; // height - ascent
    virtual int GetHeight() = 0;
    virtual int GetLineSpacingOffset() = 0;
    virtual int GetLineSpacing() = 0; // height + line spacing offset
    virtual int StringWidth(const std::string& text) = 0;
    virtual int CharWidth(char c) = 0;
    virtual void DrawString(Graphics& g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clipRect) = 0;
    // A new font of the same kind and look, owned by the caller.
    virtual std::unique_ptr<Font> Duplicate() = 0;
};

} // namespace Kalder
