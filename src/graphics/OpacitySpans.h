#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Kalder {

// A picture's rows cut once into spans by what drawing them takes: Skip spans hold only fully
// transparent pixels, Copy spans only fully opaque ones, and Blend spans the rest (partial alpha, and
// runs of either kind too short to be worth a call of their own). Every pixel of a row lies in exactly
// one span, in order. A transparent run at either end of a row is always a Skip span, so a draw never
// touches the empty margins around a sprite.
//
// The spans describe the pixels they were found from and nothing else: the picture drops them whenever
// its pixels change (MemoryImage::BitsChanged and the other writers).
class OpacitySpans {
public:
    enum class Kind : uint8_t { Skip, Copy, Blend };

    // Shorter runs of transparent or opaque pixels inside a row are blended with their neighbours: the
    // row kernels pass over whole groups of either at nearly the cost of a skip or a copy, and one call
    // costs less than three (measured on the reference frame and the busy board).
    static constexpr int kMinSkip = 32;
    static constexpr int kMinCopy = 64;

    // Cuts `height` rows of `width` pixels (32-bit, alpha in the top byte); row(y, scratch) gives a
    // row's pixels, in `scratch` (width entries) or elsewhere.
    template <typename RowOf>
    static OpacitySpans Find(int width, int height, RowOf row);

    int Height() const { return int(rowStart_.empty() ? 0 : rowStart_.size() - 1); }
    size_t SpanCount() const { return spans_.size(); }

    // Calls f(kind, from, to) for the Copy and Blend spans of row y cut to the columns [x0, x1), left
    // to right; Skip spans are passed over. With copyIsBlend, Copy spans count as Blend, and
    // neighbouring Blend spans come as one.
    template <typename F>
    void ForEach(int y, int x0, int x1, bool copyIsBlend, F&& f) const;

private:
    // Each span is its end column shifted up two bits, with its kind below; it starts where the one
    // before it ends. Sorted by end within a row, so a clipped draw finds its first span by search.
    static uint32_t Pack(int end, Kind kind) { return uint32_t(end) << 2 | uint32_t(kind); }
    static int End(uint32_t s) { return int(s >> 2); }
    static Kind KindOf(uint32_t s) { return Kind(s & 3); }

    void AddRow(const uint32_t* pixels, int width);

    std::vector<uint32_t> rowStart_; // height + 1 offsets into spans_
    std::vector<uint32_t> spans_;
};

template <typename RowOf>
OpacitySpans OpacitySpans::Find(int width, int height, RowOf row) {
    OpacitySpans s;
    if (width <= 0 || height <= 0) return s;
    s.rowStart_.reserve(size_t(height) + 1);
    std::vector<uint32_t> scratch(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        s.rowStart_.push_back(uint32_t(s.spans_.size()));
        const uint32_t* pixels = row(y, scratch.data());
        if (pixels)
            s.AddRow(pixels, width);
        else
            s.spans_.push_back(Pack(width, Kind::Skip));
    }
    s.rowStart_.push_back(uint32_t(s.spans_.size()));
    s.spans_.shrink_to_fit();
    return s;
}

template <typename F>
void OpacitySpans::ForEach(int y, int x0, int x1, bool copyIsBlend, F&& f) const {
    if (x0 >= x1) return;
    const uint32_t* first = spans_.data() + rowStart_[size_t(y)];
    const uint32_t* last = spans_.data() + rowStart_[size_t(y) + 1];
    // The first span ending after x0. Most rows hold a few dozen spans at most: a forward scan, eight
    // at a time, whose loads do not wait on each other's results, beats a binary search there.
    const uint32_t key = Pack(x0, Kind(3));
    const uint32_t* s = first;
    if (last - first > 64) {
        s = std::upper_bound(first, last, key);
    } else {
        while (last - s >= 8 && s[7] <= key) s += 8;
        while (s != last && *s <= key) ++s;
    }
    int from = x0;
    Kind pending = Kind::Skip;
    int pendingFrom = x0;
    for (; s != last && from < x1; ++s) {
        const int to = std::min(End(*s), x1);
        Kind kind = KindOf(*s);
        if (copyIsBlend && kind == Kind::Copy) kind = Kind::Blend;
        if (kind != pending) {
            if (pending != Kind::Skip && from > pendingFrom) f(pending, pendingFrom, from);
            pending = kind;
            pendingFrom = from;
        }
        from = to;
    }
    if (pending != Kind::Skip && from > pendingFrom) f(pending, pendingFrom, from);
}

} // namespace Kalder
