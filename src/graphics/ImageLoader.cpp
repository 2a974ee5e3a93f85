/*
 * Reads image files by name, choosing a decoder by extension or trying JPEG, then PNG, then GIF in
 * turn. It folds in an alpha companion whose name has a leading underscore. LoadedImage::Make is
 * the size-checked way to allocate pixels.
 */
#include "graphics/ImageLoader.h"

#include <algorithm>
#include <cctype>

#include "platform/Files.h"

namespace Kalder {

std::unique_ptr<LoadedImage> LoadedImage::Make(int w, int h) {
    // Rejects empty sizes and anything over the side or pixel caps. The product is taken in 64
    // bits so it cannot overflow.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels)
        return nullptr;
    auto image = std::make_unique<LoadedImage>();
    image->width = w;
    image->height = h;
    // The trailing () zeroes the pixels, so anything a decoder does not write stays transparent
    // black.
    image->bits.reset(new uint32_t[size_t(w) * size_t(h)]());
    return image;
}

namespace {
// Decodes the file at path (either separator accepted), or null when it cannot be read.
template <typename Decode>
std::unique_ptr<LoadedImage> ReadWith(const std::string& path, Decode decode) {
    std::string native = path;
    // Backslashes become forward slashes before the platform read, which also refuses files over
    // the byte cap.
    std::replace(native.begin(), native.end(), '\\', '/');
    const platform::FileRead file = platform::ReadFile(native, kMaxImageFileBytes);
    if (!file.Ok()) return nullptr;
    return decode(file.bytes.data(), file.bytes.size());
}

bool SameExtension(const std::string& ext, const char* wanted) {
    // Only ext is lowercased, so wanted must already be lowercase.
    if (ext.size() != std::char_traits<char>::length(wanted)) return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(ext[i])) != wanted[i]) return false;
    return true;
}

// Position of the separator before the file part: the last "\" if there is no "/", the last "/" if
// there is no "\", otherwise the later of the two.
size_t SeparatorPos(const std::string& name) {
    const size_t slash = name.rfind('/'), back = name.rfind('\\');
    if (slash == std::string::npos) return back;
    if (back == std::string::npos) return slash;
    return std::max(slash, back);
}
} // namespace

std::unique_ptr<LoadedImage> ReadJpegImage(const std::string& path) { return ReadWith(path, DecodeJpeg); }
std::unique_ptr<LoadedImage> ReadPngImage(const std::string& path) { return ReadWith(path, DecodePng); }
std::unique_ptr<LoadedImage> ReadGifImage(const std::string& path) { return ReadWith(path, DecodeGif); }

std::unique_ptr<LoadedImage> MergeAlphaCompanion(std::unique_ptr<LoadedImage> main,
                                                 std::unique_ptr<LoadedImage> companion) {
    if (!companion) return main;
    const size_t n = size_t(companion->width) * size_t(companion->height);
    if (!main) {
        // With no main image, the companion alone gives a white image whose alpha is its red
        // channel.
        for (size_t i = 0; i < n; ++i) companion->bits[i] = ((companion->bits[i] & 0xFF) << 24) | 0xFFFFFF;
        return companion;
    }
    // A companion of a different size is dropped, and the main image is returned unchanged.
    if (main->width != companion->width || main->height != companion->height) return main;
    for (size_t i = 0; i < n; ++i) main->bits[i] = ((companion->bits[i] & 0xFF) << 24) | (main->bits[i] & 0xFFFFFF);
    return main;
}

std::unique_ptr<LoadedImage> LoadImageFile(const std::string& name) {
    const size_t sep = SeparatorPos(name);
    const size_t dot = name.rfind('.');
    std::string ext, base = name;
    // A dot only counts after the last separator: "dir.v2/pic" has no extension and tries all
    // three formats.
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        ext = name.substr(dot);
        base = name.substr(0, dot);
    }

    std::unique_ptr<LoadedImage> image;
    // An extension other than these three loads no main image, though the companion is still
    // looked for.
    if (ext.empty() || SameExtension(ext, ".jpg")) image = ReadJpegImage(base + ".jpg");
    if (!image && (ext.empty() || SameExtension(ext, ".png"))) image = ReadPngImage(base + ".png");
    if (!image && (ext.empty() || SameExtension(ext, ".gif"))) image = ReadGifImage(base + ".gif");

    const size_t filePart = sep == std::string::npos ? 0 : sep + 1;
    // The companion is looked for only when the file part does not already start with '_', so the
    // recursion goes one level deep: "art/ship.png" also loads "art/_ship.png", which stops there.
    // A name ending in a separator has an empty file part and no companion.
    if (filePart < name.size() && name[filePart] != '_') {
        std::unique_ptr<LoadedImage> companion = LoadImageFile(name.substr(0, filePart) + "_" + name.substr(filePart));
        image = MergeAlphaCompanion(std::move(image), std::move(companion));
    }
    return image;
}

} // namespace Kalder
