#include "game/GameAssets.h"

#include "fonts/FontData.h"
#include "fonts/FontErrorHook.h"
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

namespace {

// While it lives, font errors are kept (the first one) instead of shown.
class FirstFontError {
public:
    FirstFontError() {
        previous_ = SetFontErrorHook([this](const std::string&, const std::string& text) {
            if (text_.empty()) text_ = text;
        });
    }
    ~FirstFontError() { SetFontErrorHook(std::move(previous_)); }
    FirstFontError(const FirstFontError&) = delete;
    FirstFontError& operator=(const FirstFontError&) = delete;
    const std::string& Text() const { return text_; }

private:
    FontErrorHook previous_;
    std::string text_;
};

} // namespace

std::string GameAssets::LoadFonts(const platform::GameFolders& folders) {
    // One message for the first problem, rather than a message box for each failing statement.
    FirstFontError errors;
    for (int id = 0; id < FontId::Count; ++id) {
        const std::string path = folders.DataFile(std::string("data/") + FontId::FileName(id));
        fonts_[size_t(id)] = std::make_unique<ImageFont>(path);
        const FontData& data = fonts_[size_t(id)]->Data();
        if (!errors.Text().empty()) return errors.Text();
        if (!data.loaded) return "Failed to load the font " + path + ": " + data.problem;
        // Without a layer nothing can be drawn, and the title would wait for ever for its text.
        if (data.layers.empty()) return "Failed to load the font " + path + ": it defines no characters";
    }
    return "";
}

Image* GameAssets::GetImage(int index) const {
    return (index >= 0 && index < Img::Count) ? images_[size_t(index)].get() : nullptr;
}

ImageFont* GameAssets::Font(int id) const {
    return (id >= 0 && id < FontId::Count) ? fonts_[size_t(id)].get() : nullptr;
}

} // namespace Kalder
