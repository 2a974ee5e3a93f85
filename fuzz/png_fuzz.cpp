// The PNG decoder on arbitrary bytes; a decoded image is also pushed through the image caches.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

#include "image_fuzz_common.h"

namespace {

// libpng refuses a chunk whose checksum is wrong, which stops nearly every mutation at its first
// chunk. Every whole chunk of the copy gets a correct checksum, so mutations reach the decoder.
std::vector<uint8_t> WithChecksumsMended(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    size_t at = 8;  // past the signature
    while (at + 12 <= png.size()) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (length > png.size() - at - 12) break;
        const uint32_t crc = uint32_t(crc32(0, &png[at + 4], uInt(length + 4)));
        uint8_t* out = &png[at + 8 + length];
        out[0] = uint8_t(crc >> 24);
        out[1] = uint8_t(crc >> 16);
        out[2] = uint8_t(crc >> 8);
        out[3] = uint8_t(crc);
        at += length + 12;
    }
    return png;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> png = WithChecksumsMended(data, size);
    Kalder::fuzz::Exercise(Kalder::DecodePng(png.data(), png.size()));
    return 0;
}
