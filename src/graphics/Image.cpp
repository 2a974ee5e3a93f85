/*
 * Gives every image a content stamp from one process-wide counter, plus default drawing operations
 * that do nothing. The exceptions are outlines and scan lines, which are built from FillRect, so a
 * subclass that overrides FillRect gets both. Also holds the clipping helpers that subclasses use
 * as a last guard.
 */
#include "graphics/Image.h"

#include <atomic>

namespace Kalder {

namespace {
uint64_t NextContentStamp() {
    // Atomic, so images made on different threads still get distinct stamps; the first stamp is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}
} // namespace

Image::Image() : contentStamp_(NextContentStamp()) {}

void Image::ContentChanged() { contentStamp_ = NextContentStamp(); }

void Image::FillRect(const Rect&, const Color&, int) {}

// Four strips: the top and bottom rows are w + 1 wide, then the left and right columns cover the h
// - 1 rows between them.
void Image::DrawRect(const Rect& r, const Color& color, int drawMode) {
    FillRect(Rect(r.x, r.y, r.width + 1, 1), color, drawMode);
    FillRect(Rect(r.x, r.y + r.height, r.width + 1, 1), color, drawMode);
    FillRect(Rect(r.x, r.y + 1, 1, r.height - 1), color, drawMode);
    FillRect(Rect(r.x + r.width, r.y + 1, 1, r.height - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode) {
    for (int i = 0; i < count; ++i) FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, int, int, const Rect&, const Color&, int, double, int, int) {}

void Image::BltStretched(Image*, const Rect&, const FRect&, const Color&, int, bool) {}

bool Image::ClipToImage(Rect& rect) const {
    rect = rect.Intersection(Rect(0, 0, width, height));
    return rect.width > 0 && rect.height > 0;
}

bool Image::ClipCopy(const Image& src, int& x, int& y, Rect& sr) const {
    // Keep the source inside its image, then the destination inside this one, moving both together.
    const Rect inSource = sr.Intersection(Rect(0, 0, src.width, src.height));
    // Moving the source start right moves the destination by the same amount: sr = (-3, 0, 10, 5)
    // in an 8-wide source becomes (0, 0, 7, 5), and x grows by 3.
    x += inSource.x - sr.x;
    y += inSource.y - sr.y;
    const Rect dest = Rect(x, y, inSource.width, inSource.height).Intersection(Rect(0, 0, width, height));
    // Whatever the destination clip cut off is cut off the source at the same offset.
    sr = Rect(inSource.x + dest.x - x, inSource.y + dest.y - y, dest.width, dest.height);
    x = dest.x;
    y = dest.y;
    return sr.width > 0 && sr.height > 0;
}

} // namespace Kalder
