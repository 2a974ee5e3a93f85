// The PNG decoder on arbitrary bytes; a decoded image is also pushed through the image caches.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image_fuzz_common.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// libpng refuses a chunk whose checksum is wrong, which stops nearly every mutation at its first
// chunk. Every whole chunk of the copy gets a correct checksum, so mutations reach the decoder.
std::vector<uint8_t> WithChecksumsMended(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    size_t at = 8;  // past the signature
    while (at + 12 <= png.size()) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (length > png.size() - at - 12) break;
        const uint32_t crc = Crc32(&png[at + 4], length + 4);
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
