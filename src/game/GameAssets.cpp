#include "game/GameAssets.h"

#include "fonts/ImageFont.h"
#include "graphics/DDImage.h"
#include "graphics/ImageLoader.h"

namespace Kalder {

GameAssets::GameAssets() = default;

// The fonts go first, as they always have.
GameAssets::~GameAssets() {
    for (auto& font : fonts_) font.reset();
    for (auto& image : images_) image.reset();
}

std::string GameAssets::LoadImages(DDInterface* device, const platform::GameFolders& folders) {
    for (int i = 0; i < Img::Count; ++i) {
        if (i == Img::Unused) continue;
        const std::string name = Img::Name(i);
        std::unique_ptr<LoadedImage> loaded = LoadImageFile(folders.DataFile("images/" + name));
        if (!loaded) return "Failed to load images\\" + name;
        auto image = std::make_unique<DDImage>(device);
        image->SetBits(loaded->bits.get(), loaded->width, loaded->height);
        if (image->GenerateDDSurface()) image->KeepOnlySurface();
        images_[size_t(i)] = std::move(image);
    }
    return "";
}

void GameAssets::LoadFonts(const platform::GameFolders& folders) {
    for (int id = 0; id < FontId::Count; ++id)
        fonts_[size_t(id)] = std::make_unique<ImageFont>(folders.DataFile(std::string("data/") + FontId::FileName(id)));
}

Image* GameAssets::GetImage(int index) const {
    return (index >= 0 && index < Img::Count) ? images_[size_t(index)].get() : nullptr;
}

ImageFont* GameAssets::Font(int id) const {
    return (id >= 0 && id < FontId::Count) ? fonts_[size_t(id)].get() : nullptr;
}

} // namespace Kalder
