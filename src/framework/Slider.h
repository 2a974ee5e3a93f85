#pragma once
#include "framework/Widget.h"

namespace Kalder {

class SliderListener;

// A thumb dragged along a track (drawn from a three-cell image) for a value in [0, 1]; Left and
// Right move the focused slider's thumb by a twentieth.
class Slider : public Widget {
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Stores the value without telling the listener.
    virtual void SetValue(double value);

    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseLeave() override;
    void Draw(Graphics& g) override;
    bool KeyFocusable() const override { return true; }
    bool KeyAdjust(int keyCode) override;

    // Left edge of the thumb.
    int ThumbX() const;

    SliderListener* listener;
    double value = 0;
    int id;
    Image* trackImage;
    Image* thumbImage;
    bool dragging = false;
    int dragOffset = 0;
};

} // namespace Kalder
