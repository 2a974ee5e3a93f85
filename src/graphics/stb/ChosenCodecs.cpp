// Built only with ORRIN_DECODERS=stb: the game's picture codecs are the stb ones.
#include "graphics/MemoryImage.h"
#include "graphics/stb/StbImageCodecs.h"

namespace Kalder {

std::unique_ptr<LoadedImage> DecodePng(const uint8_t* data, size_t size) { return stb::DecodePng(data, size); }
std::unique_ptr<LoadedImage> DecodeJpeg(const uint8_t* data, size_t size) { return stb::DecodeJpeg(data, size); }

bool WritePng(const uint32_t* pixels, int width, int height, const std::string& path) {
    return stb::WritePng(pixels, width, height, path);
}

bool WritePng(MemoryImage& image, const std::string& path) {
    const uint32_t* pixels = image.GetBits();
    return WritePng(pixels, image.width, image.height, path);
}

} // namespace Kalder
