/*
 * Builds a zeroed surface after refusing bad sizes and depths.
 */
#include "graphics/Surface.h"

namespace Kalder {

std::shared_ptr<Surface> Surface::Make(int width, int height, int bitsPerPixel, bool videoMemory) {
    constexpr int64_t kMaxPixels = int64_t(1) << 26; // 64M pixels: far past any screen or artwork
    if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return nullptr;
    if (int64_t(width) * height > kMaxPixels) return nullptr;
    std::shared_ptr<Surface> s(new Surface());
    s->width = width;
    s->height = height;
    s->bitsPerPixel = bitsPerPixel;
    s->videoMemory = videoMemory;
    // Rows round up to whole 4-byte words: width 3 at 16 bits is 6 bytes, so pitch is 8 and
    // storage holds 2 words per row.
    s->pitch = (width * (bitsPerPixel / 8) + 3) / 4 * 4;
    s->storage.assign(size_t(s->pitch / 4) * size_t(height), 0u);
    return s;
}

} // namespace Kalder
