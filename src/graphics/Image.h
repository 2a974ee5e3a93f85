#pragma once
#include <cstdint>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Kalder {

// Draw modes handed to every image operation; any other value draws nothing where a mode is taken.
constexpr int DRAWMODE_NORMAL = 0;   // alpha blending
constexpr int DRAWMODE_ADDITIVE = 1; // saturating addition

// One horizontal run for FillScanLines, in the order y, x, width.
struct Span {
    int y = 0, x = 0, width = 0;
};

// An abstract canvas: its size and the drawing operations every image offers. Callers reach these
// through Graphics, which clips first: every rectangle an operation receives lies inside both images,
// so no operation clips on its own.
class Image {
public:
    int width = 0;
    int height = 0;

    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Changes whenever the pixels (or what drawing from them gives) may have changed, and never
    // repeats, not even across images: equal stamps mean the same picture.
    uint64_t ContentStamp() const { return contentStamp_; }

    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    // The outline covers width + 1 by height + 1 pixels.
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    virtual void FillScanLines(const Span* spans, int count, const Color& color, int drawMode);
    virtual void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BltRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                            double angle, int centerX, int centerY);
    virtual void BltStretched(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color,
                              int drawMode, bool fastStretch);

protected:
    void ContentChanged();

    // Callers hand down rectangles already clipped; these keep a wrong one from touching memory
    // outside either image. Both return false when nothing is left to draw.
    bool ClipToImage(Rect& rect) const;
    bool ClipCopy(const Image& src, int& x, int& y, Rect& srcRect) const;

private:
    uint64_t contentStamp_ = 0;
};

} // namespace Kalder
