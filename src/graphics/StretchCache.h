#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Rect.h"

namespace Kalder {

class Image;
class MemoryImage;

// Cells of pictures stretched into pictures of their own, kept across frames so that a sprite drawn
// at one size for a while is stretched (and cut into spans, and converted for the display) once.
// Each entry is exactly what stretching the cell into a cleared picture of that size gives. An entry
// is found by the source picture's content stamp, so a changed source is never served: asking for
// a picture whose stamp moved on drops its old entries. At most `capacity` entries are kept; the one
// used longest ago makes room.
class StretchCache {
public:
    explicit StretchCache(size_t capacity);
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // The cell `source` of `image` stretched to width x height (fastStretch: nearest pixel), or null
    // when there is nothing to stretch. Valid until the next call or Clear.
    MemoryImage* Get(Image* image, const Rect& source, int width, int height, bool fastStretch);
    void Clear();

    size_t Size() const { return entries_.size(); }
    size_t Capacity() const { return capacity_; }

private:
    struct Entry {
        const Image* image = nullptr;
        uint64_t stamp = 0;
        Rect source;
        int width = 0, height = 0;
        bool fastStretch = false;
        uint64_t lastUse = 0;
        std::unique_ptr<MemoryImage> picture;
    };

    size_t capacity_;
    uint64_t clock_ = 0;
    std::vector<Entry> entries_;
};

} // namespace Kalder
