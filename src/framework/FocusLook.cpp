#include "framework/FocusLook.h"

#include "graphics/Graphics.h"

namespace Kalder {

namespace {

// A frame `inset` pixels inside the area, `thick` pixels wide, its corner pixels left out.
void Frame(Graphics& g, const Rect& a, int inset, int thick, const Color& color) {
    const int x = a.x + inset, y = a.y + inset, w = a.width - 2 * inset, h = a.height - 2 * inset;
    if (w <= 2 * thick || h <= 2 * thick) return;
    g.SetColor(color);
    g.FillRect(x + 1, y, w - 2, thick);
    g.FillRect(x + 1, y + h - thick, w - 2, thick);
    g.FillRect(x, y + 1, thick, h - 2);
    g.FillRect(x + w - thick, y + 1, thick, h - 2);
}

} // namespace

void DrawFocusLook(Graphics& g, const Rect& area) {
    Frame(g, area, 0, 1, Color(40, 20, 0, 200));
    Frame(g, area, 1, 2, Color(255, 208, 48));
    Frame(g, area, 3, 1, Color(40, 20, 0, 140));
}

} // namespace Kalder
