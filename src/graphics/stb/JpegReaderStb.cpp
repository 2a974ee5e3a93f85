// JPEG decoding through stb_image. Its integer IDCT and colour conversion round differently from
// libjpeg-turbo's, so pixels may differ from the desktop build's by a level or two; layouts
// (grey widened, Adobe CMYK and YCCK multiplied by the inverted black) and refusals are the same.
#include "graphics/stb/StbImageCodecs.h"

namespace Kalder::stb {

std::unique_ptr<LoadedImage> DecodeJpeg(const uint8_t* data, size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return nullptr;
    return DecodeWithStbImage(data, size);
}

} // namespace Kalder::stb
