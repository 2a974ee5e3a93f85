/*
 * Draws a dialog push button: the stretched button image with the label centred on it in one of
 * two colours (the second while hovered), the whole face shifted one pixel right and down while
 * pressed, and the focus frame on top.
 */
#include "framework/DialogButton.h"

#include "framework/FocusLook.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Kalder {

DialogButton::DialogButton(Image* image, int id_, ButtonListener* listener_) : ButtonWidget(id_, listener_) {
    buttonImage = image;
    handCursor = true;
    colors = {Color(255, 255, 255), Color(255, 255, 255)};
}

void DialogButton::Draw(Graphics& g) {
    EnsureFont(12);
    Graphics face(g);
    if (IsButtonDown()) face.Translate(1, 1);
    if (buttonImage) face.DrawImageBox(Rect(0, 0, width, height), buttonImage);
    face.SetColorizeImages(true);
    // Colour 1 while the mouse is over the button, colour 0 otherwise; both are white unless
    // changed.
    face.SetColor(GetColor(isOver ? 1 : 0));
    face.SetFont(font.get());
    const int tx = (width - font->StringWidth(label)) / 2;
    const int ty = (font->GetAscent() + height - font->GetAscentPadding() - font->GetAscent() / 6 - 1) / 2;
    face.DrawString(label, tx, ty);
    // The frame is drawn on g rather than face, so a pressed button's focus frame does not shift.
    if (keyFocusShown) DrawFocusLook(g, Rect(0, 0, width, height));
}

} // namespace Kalder
