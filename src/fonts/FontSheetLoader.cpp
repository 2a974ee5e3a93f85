#include <memory>
#include <string>

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

// Glyph sheets are read like every other artwork and kept as memory images.
std::unique_ptr<Image> LoadFontSheet(const std::string& path) {
    std::unique_ptr<LoadedImage> loaded = LoadImageFile(path);
    if (!loaded) return nullptr;
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(loaded->bits.get(), loaded->width, loaded->height);
    return image;
}

} // namespace Kalder
