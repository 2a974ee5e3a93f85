/*
 * Implements an Image that draws nothing and only appends one DrawOp per call. Each DrawOp holds
 * the destination area it may touch and every parameter that affects its pixels, with the source
 * named by pointer and content stamp. ChangedAreas compares two such lists index by index and
 * collects the areas that differ. It merges overlapping areas and grows them so that each
 * non-local operation lies wholly inside one. It gives up when more than six rectangles remain or
 * they cover more than 70% of the bounds.
 */
#include "graphics/DrawRecorder.h"

#include <algorithm>
#include <cmath>

namespace Kalder {

DrawRecorder::DrawRecorder(int w, int h) {
    width = w;
    height = h;
}

void DrawRecorder::FillRect(const Rect& rect, const Color& color, int drawMode) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.area = rect;
    op.color = color;
    op.drawMode = drawMode;
    ops.push_back(op);
}

void DrawRecorder::ClearRect(const Rect& rect) {
    DrawOp op;
    op.kind = DrawOp::Kind::Clear;
    op.area = rect;
    ops.push_back(op);
}

void DrawRecorder::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                            int drawMode) {
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    // A pixel of margin for rounding on every side.
    const int x0 = int(std::floor(std::min(startX, endX))) - 1, y0 = int(std::floor(std::min(startY, endY))) - 1;
    const int x1 = int(std::ceil(std::max(startX, endX))) + 2, y1 = int(std::ceil(std::max(startY, endY))) + 2;
    op.area = Rect(x0, y0, x1 - x0, y1 - y0).Intersection(Rect(0, 0, width, height));
    op.line[0] = startX;
    op.line[1] = startY;
    op.line[2] = endX;
    op.line[3] = endY;
    op.color = color;
    op.drawMode = drawMode;
    ops.push_back(op);
}

void DrawRecorder::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
    DrawOp op;
    op.kind = DrawOp::Kind::Blit;
    op.area = Rect(x, y, srcRect.width, srcRect.height);
    op.source = src;
    // The stamp makes a changed source picture count as a difference even when the pointer is the
    // same. A null source records 0.
    op.sourceStamp = src ? src->ContentStamp() : 0;
    op.sourceRect = srcRect;
    op.color = color;
    op.drawMode = drawMode;
    ops.push_back(op);
}

void DrawRecorder::BltRotated(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode,
                              double angle, int centerX, int centerY) {
    DrawOp op;
    op.kind = DrawOp::Kind::Rotated;
    op.area = Rect(0, 0, width, height); // wherever the turned picture may land
    op.source = src;
    op.sourceStamp = src ? src->ContentStamp() : 0;
    // The destination position goes into sourceRect and the source origin into sourceArea, so
    // DrawOp equality covers every parameter of the rotation.
    op.sourceRect = Rect(x, y, srcRect.width, srcRect.height);
    op.sourceArea = FRect(srcRect.x, srcRect.y, 0, 0);
    op.color = color;
    op.drawMode = drawMode;
    op.angle = angle;
    op.centerX = centerX;
    op.centerY = centerY;
    ops.push_back(op);
}

void DrawRecorder::BltStretched(Image* src, const Rect& destRect, const FRect& srcRect, const Color& color,
                                int drawMode, bool fastStretch) {
    DrawOp op;
    op.kind = DrawOp::Kind::Stretched;
    op.area = destRect;
    op.source = src;
    op.sourceStamp = src ? src->ContentStamp() : 0;
    op.sourceArea = srcRect;
    op.color = color;
    op.drawMode = drawMode;
    op.fastStretch = fastStretch;
    ops.push_back(op);
}

namespace {
bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }
// inner lies inside outer exactly when clipping it to outer leaves it unchanged.
bool Inside(const Rect& inner, const Rect& outer) { return inner.Intersection(outer) == inner; }
Rect Bounding(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Overlapping rectangles become their bounding box until none overlap.
void MergeOverlaps(std::vector<Rect>& rects) {
    // The scan restarts after each merge, because the new bounding box may now overlap rectangles
    // already passed.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (rects[i].Intersects(rects[j])) {
                    rects[i] = Bounding(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
    }
}
} // namespace

std::optional<std::vector<Rect>> ChangedAreas(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after,
                                              std::vector<Rect> extra, const Rect& bounds) {
    std::vector<Rect> rects;
    auto add = [&](const Rect& r) {
        const Rect c = r.Intersection(bounds);
        if (!Empty(c)) rects.push_back(c);
    };
    for (const Rect& r : extra) add(r);
    // Operations are matched by index. One operation inserted near the start therefore makes every
    // later position count as changed. A list longer than the other contributes its extra
    // operations' areas.
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const DrawOp* a = i < before.size() ? &before[i] : nullptr;
        const DrawOp* b = i < after.size() ? &after[i] : nullptr;
        // Identical operations at the same position add nothing.
        if (a && b && *a == *b) continue;
        if (a) add(a->area);
        if (b) add(b->area);
    }
    // Every non-local operation that reaches into a rectangle is drawn whole inside one.
    for (bool grown = true; grown;) {
        MergeOverlaps(rects);
        grown = false;
        for (const DrawOp& op : after) {
            if (op.Local()) continue;
            const Rect area = op.area.Intersection(bounds);
            if (Empty(area)) continue;
            for (const Rect& r : rects)
                if (r.Intersects(area) && !Inside(area, r)) {
                    rects.push_back(area);
                    grown = true;
                    break;
                }
            if (grown) break;
        }
    }
    constexpr size_t kMostRects = 6;
    long long covered = 0;
    for (const Rect& r : rects) covered += (long long)r.width * r.height;
    // Coverage is summed after merging, so no pixel counts twice. Example: with 640x480 bounds,
    // more than 215040 covered pixels gives no result.
    if (rects.size() > kMostRects || covered * 10 > (long long)bounds.width * bounds.height * 7) return std::nullopt;
    return rects;
}

} // namespace Kalder
