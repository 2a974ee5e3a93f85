#pragma once
#include "Canvas.h"

#include <string>

namespace Kalder {

// Lettering rendered with FreeType for pictures that carry words (title, button labels, digits),
// so no picture depends on the fonts an SVG renderer would pick.
struct LabelStyle {
    std::string face = "DejaVuSans-Bold.ttf";
    int size = 20;
    Rgba top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // fill gradient over the cap height
    double outline = 0;
    Rgba outlineColour = Rgba::Hex(0x1a140f);
    double shadowDx = 0, shadowDy = 0, shadowBlur = 0;
    Rgba shadowColour{0, 0, 0, 0};
    int tracking = 0;  // extra pixels between letters
};

// Width of the text's pen advance in pixels.
int LabelWidth(const std::string& text, const LabelStyle& style);
// Draws the text onto the canvas with its baseline at y; x is the pen start, or, when centreX is
// true, the horizontal centre of the ink.
void DrawLabel(Canvas& canvas, const std::string& text, const LabelStyle& style, double x, int baseline,
               bool centreX = true);

}  // namespace Kalder
