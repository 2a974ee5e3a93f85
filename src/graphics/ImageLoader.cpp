#include "graphics/ImageLoader.h"

namespace Kalder {
std::unique_ptr<LoadedImage> LoadedImage::Make(int w, int h) {
    auto img = std::make_unique<LoadedImage>();
    img->width = w;
    img->height = h;
    img->bits.reset(new uint32_t[size_t(w) * size_t(h)]());
    return img;
}
std::unique_ptr<LoadedImage> LoadImageFile(const std::string&) { return nullptr; }
bool WritePng(const uint32_t*, int, int, const std::string&) { return false; }
bool WritePng(MemoryImage&, const std::string&) { return false; }
} // namespace Kalder
