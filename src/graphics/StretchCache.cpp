/*
 * Keeps stretched copies of picture cells, keyed by source picture, its content stamp, cell,
 * target size and stretch mode. Get drops stale entries of the asked picture and returns a hit
 * after marking its use time. On a miss it evicts the least recently used entry when full, then
 * draws a new copy through Graphics into a fresh MemoryImage.
 */
#include "graphics/StretchCache.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

// A capacity of 0 becomes 1, so a miss can always make room.
StretchCache::StretchCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

StretchCache::~StretchCache() = default;

void StretchCache::Clear() { entries_.clear(); }

MemoryImage* StretchCache::Get(Image* image, const Rect& source, int width, int height, bool fastStretch) {
    if (!image || width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return nullptr;
    const uint64_t stamp = image->ContentStamp();
    // Entries of an older state of this picture can never be asked for again.
    std::erase_if(entries_, [&](const Entry& e) { return e.image == image && e.stamp != stamp; });
    // Ticks on hits and misses alike, so lastUse ranks entries by how recently they were asked
    // for.
    ++clock_;
    for (Entry& e : entries_)
        if (e.stamp == stamp && e.image == image && e.source == source && e.width == width && e.height == height &&
            e.fastStretch == fastStretch) {
            e.lastUse = clock_;
            return e.picture.get();
        }
    if (entries_.size() >= capacity_)
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
    Entry e;
    e.image = image;
    e.stamp = stamp;
    e.source = source;
    e.width = width;
    e.height = height;
    e.fastStretch = fastStretch;
    e.lastUse = clock_;
    e.picture = std::make_unique<MemoryImage>();
    e.picture->Create(width, height);
    Graphics g(e.picture.get());
    g.SetFastStretch(fastStretch);
    g.DrawImage(image, Rect(0, 0, width, height), source);
    entries_.push_back(std::move(e));
    return entries_.back().picture.get();
}

} // namespace Kalder
