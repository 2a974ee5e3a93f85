// The one translation unit holding stb_image's and stb_image_write's code, and the step from
// stb_image's RGBA bytes to the game's pixel words.
#define STB_IMAGE_IMPLEMENTATION
#include "graphics/stb/StbImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <climits>

#include "graphics/stb/StbImageCodecs.h"

namespace Kalder::stb {

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide, "stb_image refuses what the game's limit allows");

std::unique_ptr<LoadedImage> DecodeWithStbImage(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The header alone first: a huge declared size is refused before anything is allocated.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels)
        return nullptr;
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!rgba) return nullptr;
    std::unique_ptr<LoadedImage> image = LoadedImage::Make(w, h);
    if (image) {
        const size_t n = size_t(w) * size_t(h);
        for (size_t i = 0; i < n; ++i) {
            const stbi_uc* p = rgba + i * 4;
            image->bits[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    }
    stbi_image_free(rgba);
    return image;
}

} // namespace Kalder::stb

