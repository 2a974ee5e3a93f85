#pragma once
#include <algorithm>

namespace Kalder {

// An integer rectangle. The intersection of rectangles that do not overlap is (0, 0, 0, 0); rectangles
// that only touch intersect in a rectangle of width or height 0 at the shared edge.
template <typename T>
struct TRect {
    T x = 0, y = 0, width = 0, height = 0;

    constexpr TRect() = default;
    constexpr TRect(T x_, T y_, T w, T h) : x(x_), y(y_), width(w), height(h) {}

    constexpr bool Contains(T px, T py) const { return px >= x && py >= y && px < x + width && py < y + height; }

    constexpr TRect Intersection(const TRect& o) const {
        T x1 = std::max(x, o.x), y1 = std::max(y, o.y);
        T x2 = std::min(x + width, o.x + o.width), y2 = std::min(y + height, o.y + o.height);
        if (x2 < x1 || y2 < y1) return TRect();
        return TRect(x1, y1, x2 - x1, y2 - y1);
    }

    constexpr bool Intersects(const TRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }

    constexpr bool operator==(const TRect&) const = default;
};

using Rect = TRect<int>;
using FRect = TRect<double>;

} // namespace Kalder
