#pragma once
#include "framework/Widget.h"

namespace Kalder {

// The software cursor: an overlay widget kept on top that shows the cursor image of the current kind.
class CursorWidget : public Widget {
public:
    CursorWidget();

    void Draw(Graphics& g) override;
    // Resizes the widget to the image at its current position.
    void SetImage(Image* image);
    Image* GetImage() const { return image_; }
    int HotspotX() const;
    int HotspotY() const;

private:
    Image* image_ = nullptr;
};

} // namespace Kalder
