#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Kalder {

class MemoryImage;

// Decoded artwork: width x height pixel words (red low, alpha high), rows top to bottom, no padding.
struct LoadedImage {
    virtual ~LoadedImage() = default;
    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> bits;

    static std::unique_ptr<LoadedImage> Make(int width, int height); // zeroed pixels
};

// Files larger than this, or images with more pixels, are refused rather than decoded.
constexpr size_t kMaxImageFileBytes = size_t(64) << 20;
constexpr int64_t kMaxImagePixels = int64_t(1) << 24; // 16M pixels, e.g. 4096 x 4096
constexpr int kMaxImageSide = 16384;

// Finds name (with "\" or "/" separators, with or without an extension) as JPEG, then PNG, then GIF,
// and merges an "_name" companion's red channel in as alpha. Null when nothing could be loaded.
std::unique_ptr<LoadedImage> LoadImageFile(const std::string& name);

// The readers: a full file name in, an image or null out, never a crash on a broken file.
std::unique_ptr<LoadedImage> ReadJpegImage(const std::string& path);
std::unique_ptr<LoadedImage> ReadPngImage(const std::string& path);
std::unique_ptr<LoadedImage> ReadGifImage(const std::string& path);
// The same decoders over bytes in memory.
std::unique_ptr<LoadedImage> DecodeJpeg(const uint8_t* data, size_t size);
std::unique_ptr<LoadedImage> DecodePng(const uint8_t* data, size_t size);
std::unique_ptr<LoadedImage> DecodeGif(const uint8_t* data, size_t size);

// Merges a companion into a main image by the alpha-companion rule; either may be null.
std::unique_ptr<LoadedImage> MergeAlphaCompanion(std::unique_ptr<LoadedImage> main,
                                                 std::unique_ptr<LoadedImage> companion);

// Writes pixels (red low, alpha high) as an RGBA PNG. False on any failure.
bool WritePng(const uint32_t* pixels, int width, int height, const std::string& path);
bool WritePng(MemoryImage& image, const std::string& path);

} // namespace Kalder
