/*
 * Draws the cursor image at the widget's origin as an overlay that takes no mouse input, and
 * reports the image centre as the hotspot.
 */
#include "framework/CursorWidget.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Kalder {

CursorWidget::CursorWidget() {
    acceptsMouse = false;
    SetOverlay(true);
}

void CursorWidget::Draw(Graphics& g) {
    if (image_) g.DrawImage(image_, 0, 0);
}

void CursorWidget::SetImage(Image* image) {
    image_ = image;
    if (image_) Resize(x, y, image_->GetWidth(), image_->GetHeight());
}

// The hotspot is the image centre: a 31 by 20 image gives 15, 10; with no image it is 0, 0.
int CursorWidget::HotspotX() const { return image_ ? image_->GetWidth() / 2 : 0; }
int CursorWidget::HotspotY() const { return image_ ? image_->GetHeight() / 2 : 0; }

} // namespace Kalder
