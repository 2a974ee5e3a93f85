#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/Image.h"

namespace Kalder {

// One drawing operation as a destination image received it (already clipped by Graphics), with
// every parameter its pixels depend on, the source picture by identity and content stamp.
struct DrawOp {
    enum class Kind : uint8_t { Fill, Clear, Line, Blit, Rotated, Stretched };
    Kind kind = Kind::Fill;
    Rect area; // the destination pixels it may touch
    const Image* source = nullptr;
    uint64_t sourceStamp = 0;
    Rect sourceRect;
    FRect sourceArea;
    Color color;
    int drawMode = 0;
    bool fastStretch = false;
    double line[4] = {};
    double angle = 0;
    int centerX = 0, centerY = 0;

    bool operator==(const DrawOp&) const = default;
    // Whether each pixel it writes depends on that pixel alone, so drawing it clipped gives the
    // same bytes as drawing it whole. Stretches, rotations and lines place their samples from
    // their whole extent.
    bool Local() const { return kind == Kind::Fill || kind == Kind::Clear || kind == Kind::Blit; }
};

// A destination that draws nothing and keeps the list of operations it received. Drawing a
// widget into it costs no pixel work, so two frames of the widget can be compared before
// either is drawn for real.
class DrawRecorder : public Image {
public:
    DrawRecorder(int width, int height);

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode) override;
    void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode, double angle,
                    int centerX, int centerY) override;
    void BltStretched(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color, int drawMode,
                      bool fastStretch) override;

    std::vector<DrawOp> ops;
};

// Where two recordings of an opaque drawing (its first operation covers everything it draws on)
// can give different pixels: the areas of the operations that differ, position by position, plus
// `extra`. Redrawing everything clipped to each returned rectangle gives the bytes a whole redraw
// would: the rectangles do not overlap, and every non-local operation touching one lies wholly
// inside it. Empty when nothing differs; nothing when so much differs that a whole redraw is
// simpler.
std::optional<std::vector<Rect>> ChangedAreas(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after,
                                              std::vector<Rect> extra, const Rect& bounds);

} // namespace Kalder
