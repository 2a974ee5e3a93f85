#pragma once
// Shared by the image fuzz targets: decode by signature, and check and use what was decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Kalder::fuzz {

inline std::unique_ptr<LoadedImage> DecodeAny(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "GIF", 3) == 0) return DecodeGif(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size);
    return DecodePng(data, size);
}

// A decoded image has a sane size and readable pixels; it also goes through the caches the display
// builds from artwork.
inline void Exercise(std::unique_ptr<LoadedImage> image) {
    if (!image) return;
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxImageSide || image->height > kMaxImageSide ||
        !image->bits)
        __builtin_trap();
    if (int64_t(image->width) * image->height > (int64_t(1) << 18)) return; // keep each run quick
    MemoryImage m;
    m.SetBits(image->bits.get(), image->width, image->height);
    m.GetRunLengthAlphaData();
    m.GetNativeAlphaData(16, 0xF800, 0x07E0, 0x001F);
    m.ConvertToPalette();
}

} // namespace Kalder::fuzz
