#pragma once
#include "framework/Widget.h"

namespace Kalder {

class MemoryImage;

// A stand-in screen until the game's own screens exist: a sky gradient with a tile that follows the
// pointer, so a window shows life, reacts to the mouse and closes cleanly.
class PlaceholderScreen : public Widget {
public:
    PlaceholderScreen();
    ~PlaceholderScreen() override;

    void Draw(Graphics& g) override;
    void Update() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;

private:
    MemoryImage* tile_ = nullptr;
    int pointerX_ = 320, pointerY_ = 240;
    int clicks_ = 0;
};

} // namespace Kalder
