/*
 * Draws a 640×480 screen: a banded sky with a darker strip at the bottom, a soft round tile
 * centered on the pointer, and one square per click, up to 20. Pointer moves and clicks update its
 * state and mark it dirty so it redraws.
 */
#include "game/PlaceholderScreen.h"

#include <cmath>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

PlaceholderScreen::PlaceholderScreen() {
    Resize(0, 0, 640, 480);
    // A soft round tile drawn into a memory image, blended over the sky.
    tile_ = new MemoryImage();
    tile_->Create(64, 64);
    uint32_t* bits = tile_->GetBits();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Alpha falls from 255 at the center to 0 at radius 32; for example, d = 0.5 gives 255
            // × 0.75 = 191.
            double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
            int a = d >= 1.0 ? 0 : int(255 * (1.0 - d * d));
            bits[y * 64 + x] = Color(250, 200, 60, a).ToPixel();
        }
    tile_->CommitBits();
}

PlaceholderScreen::~PlaceholderScreen() { delete tile_; }

void PlaceholderScreen::Draw(Graphics& g) {
    // 24 bands of 20 pixels each cover the full 480-pixel height.
    for (int band = 0; band < 24; ++band) {
        g.SetColor(Color(30 + band * 3, 60 + band * 4, 110 + band * 5));
        g.FillRect(0, band * 20, width, 20);
    }
    g.SetColor(Color(20, 40, 90));
    g.FillRect(0, 400, width, 80);
    g.DrawImage(tile_, pointerX_ - 32, pointerY_ - 32);
    g.SetColor(Color(255, 255, 255, 120));
    for (int i = 0; i < clicks_ && i < 20; ++i) g.FillRect(20 + i * 30, 440, 20, 20);
}

void PlaceholderScreen::Update() {
    Widget::Update();
}

void PlaceholderScreen::MouseMove(int px, int py) {
    pointerX_ = px;
    pointerY_ = py;
    MarkDirty();
}

void PlaceholderScreen::MouseDown(int px, int py, int clickCount) {
    Widget::MouseDown(px, py, clickCount);
    ++clicks_;
    MarkDirty();
}

} // namespace Kalder
