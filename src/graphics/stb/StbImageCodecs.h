#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageLoader.h"

// The picture codecs over stb_image and stb_image_write, with the same contracts as the desktop
// ones in graphics/ImageLoader.h: the same refusals (signature, size limits, damaged files), the
// same pixel words (red low, alpha high), no gamma or colour profile applied, 16-bit channels
// reduced to their high byte. The game's build uses them in place of libpng and libjpeg when
// configured with ORRIN_DECODERS=stb (always on the web); the decoder comparison test builds them
// beside the desktop ones.
namespace Kalder::stb {

std::unique_ptr<LoadedImage> DecodePng(const uint8_t* data, size_t size);
std::unique_ptr<LoadedImage> DecodeJpeg(const uint8_t* data, size_t size);
bool WritePng(const uint32_t* pixels, int width, int height, const std::string& path);

// stb_image's decoding of a PNG or JPEG whose signature the caller has checked, within the size
// limits; null when it is refused or damaged.
std::unique_ptr<LoadedImage> DecodeWithStbImage(const uint8_t* data, size_t size);

} // namespace Kalder::stb
