// PNG reading through stb_image and writing through stb_image_write.
//
// libpng checks every chunk's checksum, refuses critical chunks it does not know and a file that
// ends before IEND; stb_image does none of that, so the chunk list is walked here first and the
// same files are refused by both builds. Ancillary chunks (gamma, colour profile, text) are
// skipped unread by both: the pixels are taken as stored.
#include <stb_image_write.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "graphics/MemoryImage.h"
#include "graphics/stb/StbImageCodecs.h"

namespace Kalder::stb {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Every chunk whole with a correct checksum, up to and including IEND, and no critical chunk but
// the four a still image is made of.
bool ChunksIntact(const uint8_t* data, size_t size) {
    size_t at = sizeof kSignature;
    while (size - at >= 12) {
        const size_t length = Big32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        if (Crc32(type, length + 4) != Big32(type + 4 + length)) return false;
        const bool critical = (type[0] & 0x20) == 0;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        if (critical && std::memcmp(type, "IHDR", 4) != 0 && std::memcmp(type, "PLTE", 4) != 0 &&
            std::memcmp(type, "IDAT", 4) != 0)
            return false;
        at += length + 12;
    }
    return false;
}

void WriteToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE**>(context);
    if (*file && std::fwrite(data, 1, size_t(size), *file) != size_t(size)) {
        std::fclose(*file);
        *file = nullptr;
    }
}

} // namespace

std::unique_ptr<LoadedImage> DecodePng(const uint8_t* data, size_t size) {
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return nullptr;
    if (!ChunksIntact(data, size)) return nullptr;
    return DecodeWithStbImage(data, size);
}

bool WritePng(const uint32_t* pixels, int width, int height, const std::string& path) {
    if (!pixels || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    // Pixel words are the bytes red, green, blue, alpha in memory on the little-endian machines the
    // game runs on: PNG's RGBA order.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const int ok = stbi_write_png_to_func(WriteToFile, &file, width, height, 4, pixels, width * 4);
    if (!file) return false;
    return std::fclose(file) == 0 && ok != 0;
}

} // namespace Kalder::stb
