/*
 * A slider widget whose value in [0, 1] sets the thumb's left edge as value times the track width
 * left over beside the thumb. A drag maps the pointer back through the same ratio, and Left and
 * Right snap to steps of 0.05. Drags and key steps tell the listener; SetValue does not. The track
 * is drawn as a left cap, a tiled middle cell and a right cap.
 */
#include "framework/Slider.h"

#include <algorithm>
#include <cmath>

#include "framework/FocusLook.h"
#include "framework/Keys.h"
#include "framework/SliderListener.h"
#include "graphics/Graphics.h"

namespace Kalder {

namespace {
int WidthOf(const Image* image) { return image ? image->width : 0; }
} // namespace

Slider::Slider(Image* track, Image* thumb, int id_, SliderListener* listener_)
    : listener(listener_), id(id_), trackImage(track), thumbImage(thumb) {}

void Slider::SetValue(double v) {
    value = v;
    MarkDirtyFull();
}

// A width of 200, a thumb of 20 and a value of 0.5 give 90.
int Slider::ThumbX() const { return int((width - WidthOf(thumbImage)) * value); }

void Slider::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    const int thumbX = ThumbX();
    if (x >= thumbX && x < thumbX + WidthOf(thumbImage)) {
        SetCursorKind(2);
        dragging = true;
        // The offset remembers where in the thumb the press landed, so the thumb does not jump
        // under the pointer.
        dragOffset = x - thumbX;
    }
}

void Slider::MouseMove(int x, int) {
    const int thumbX = ThumbX();
    SetCursorKind(x >= thumbX && x < thumbX + WidthOf(thumbImage) ? 2 : 0);
}

void Slider::MouseDrag(int x, int) {
    if (!dragging) return;
    const int range = width - WidthOf(thumbImage);
    // A track no wider than the thumb has nowhere to slide.
    double v = range > 0 ? double(x - dragOffset) / range : 0.0;
    v = std::clamp(v, 0.0, 1.0);
    if (v == value) return;
    value = v;
    if (listener) listener->SliderChanged(id, value);
    MarkDirtyFull();
}

bool Slider::KeyAdjust(int keyCode) {
    if (keyCode != Key::Left && keyCode != Key::Right) return false;
    // Whole steps, so that the ends are reached exactly.
    const double step = 0.05;
    // The value is rounded to the nearest step first: 0.33 becomes 0.35, and Right then gives
    // 0.40.
    const double v = std::clamp(std::round(value / step) * step + (keyCode == Key::Right ? step : -step), 0.0, 1.0);
    if (v != value) {
        value = v;
        if (listener) listener->SliderChanged(id, value);
        MarkDirtyFull();
    }
    // Returns true even at an end, so the arrow is used here instead of moving the focus.
    return true;
}

void Slider::MouseUp(int x, int y) {
    Widget::MouseUp(x, y);
    dragging = false;
    SetCursorKind(0);
}

void Slider::MouseLeave() {
    Widget::MouseLeave();
    if (!dragging) SetCursorKind(0);
}

void Slider::Draw(Graphics& g) {
    if (trackImage) {
        const int c = trackImage->width / 3;
        const int th = trackImage->height;
        const int ty = (height - th) / 2;
        g.DrawImage(trackImage, 0, ty, Rect(0, 0, c, th));
        if (c > 0) {
            Graphics middle(g);
            middle.ClipRect(c, ty, width - 2 * c, th);
            // A width of 100 and a cell of 10 give 8 tiles at 10 through 80, reaching the right
            // cap at 90; the clip trims any tile that would run into the cap.
            const int repeats = (width - c - 1) / c;
            for (int i = 0; i < repeats; ++i) middle.DrawImage(trackImage, c + i * c, ty, Rect(c, 0, c, th));
        }
        g.DrawImage(trackImage, width - c, ty, Rect(2 * c, 0, c, th));
    }
    if (thumbImage) g.DrawImage(thumbImage, ThumbX(), (height - thumbImage->height) / 2);
    if (keyFocusShown) DrawFocusLook(g, Rect(0, 0, width, height));
}

} // namespace Kalder
