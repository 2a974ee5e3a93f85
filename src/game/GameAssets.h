#pragma once
// The pictures and image fonts the game draws with (ids in GameIds.h).
#include <array>
#include <memory>
#include <string>

#include "game/GameIds.h"
#include "platform/GameFolders.h"

namespace Kalder {

class DDImage;
class DDInterface;
class Image;
class ImageFont;

// Every picture of the image table and the nine image fonts, loaded once at start in a fixed order
// and only read after that. The application owns it; the screens and the board renderer receive it
// and look their pictures and fonts up by id. Look-ups never fail: an id out of range, the empty
// table entry or anything not loaded (yet) gives nullptr, which the drawing code skips.
class GameAssets {
public:
    GameAssets();
    ~GameAssets();
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    // Loads the image table in order from the data folder's images/ as display images of `device`,
    // the empty entry left out. Stops at the first picture that cannot be read and returns its
    // message for the player ("Failed to load images\NAME"); "" when all loaded.
    std::string LoadImages(DDInterface* device, const platform::GameFolders& folders);
    // Loads the fonts from the data folder's data/ in FontId order. Stops at the first descriptor
    // that is missing, cannot be read, fails a statement or defines no characters and returns its
    // message for the player, naming the file; "" when all loaded.
    std::string LoadFonts(const platform::GameFolders& folders);

    Image* GetImage(int index) const;
    ImageFont* Font(int id) const;

private:
    std::array<std::unique_ptr<DDImage>, Img::Count> images_;
    std::array<std::unique_ptr<ImageFont>, FontId::Count> fonts_;
};

} // namespace Kalder
