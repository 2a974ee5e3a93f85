#pragma once
#include <memory>
#include <string>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

namespace Kalder {

class Font;

// The drawing context: one destination image plus an origin translation, a clip rectangle, the
// current colour, font and draw mode, and two image-drawing flags. It translates, clips and hands
// already clipped rectangles to the image. There is no state stack: copy the context (by value or
// Clone), change the copy and let it go. Neither the destination nor the font is owned.
class Graphics {
public:
    // A context without a destination draws into a shared empty image: nothing, with clip (0,0,0,0).
    Graphics();
    explicit Graphics(Image* destination);
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;

    // A heap copy owned by the caller.
    std::unique_ptr<Graphics> Clone() const;

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    void SetFont(Font* f) { font = f; }
    Font* GetFont() const { return font; }
    void SetDrawMode(int mode) { drawMode = mode; }
    int GetDrawMode() const { return drawMode; }
    void SetColorizeImages(bool on) { colorizeImages = on; }
    bool GetColorizeImages() const { return colorizeImages; }
    void SetFastStretch(bool on) { fastStretch = on; }
    bool GetFastStretch() const { return fastStretch; }

    Image* GetDestImage() const { return destination; }
    int GetTranslateX() const { return translateX; }
    int GetTranslateY() const { return translateY; }
    const Rect& GetClipRect() const { return clipRect; }

    void Translate(int dx, int dy);
    // Intersects the clip with the translated rectangle: the clip only ever shrinks.
    void ClipRect(int x, int y, int w, int h);
    void ClipRect(const Rect& r) { ClipRect(r.x, r.y, r.width, r.height); }

    void FillRect(int x, int y, int w, int h);
    void FillRect(const Rect& r) { FillRect(r.x, r.y, r.width, r.height); }
    // The one-pixel outline covering width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const Rect& r) { DrawRect(r.x, r.y, r.width, r.height); }
    // (x, y) is the left end of the baseline.
    void DrawString(const std::string& text, int x, int y);
    void DrawImage(Image* image, int x, int y);
    // One cell of a strip or grid image; a source reaching past any edge of the image draws nothing.
    void DrawImage(Image* image, int x, int y, const Rect& srcRect);
    // Stretched; a clipped stretch keeps its sub-pixel source position.
    void DrawImage(Image* image, const Rect& destRect, const Rect& srcRect);
    // A resizable frame from an image cut into 3 x 3 cells: corners, repeated edges, tiled middle.
    void DrawImageBox(const Rect& destRect, Image* image);

    // The state, in the order it is copied.
    Image* destination;
    int translateX = 0;
    int translateY = 0;
    Rect clipRect;
    Color color;
    Font* font = nullptr;
    int drawMode = DRAWMODE_NORMAL;
    bool colorizeImages = false;
    bool fastStretch = false;

private:
    Color ImageColor() const { return colorizeImages ? color : Color::White; }
};

} // namespace Kalder
