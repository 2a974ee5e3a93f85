/*
 * Toggles a two-image box on a mouse press or key press and tells its CheckboxListener the new
 * state by id. Every change marks the box for redraw.
 */
#include "framework/Checkbox.h"

#include "framework/CheckboxListener.h"
#include "framework/FocusLook.h"
#include "graphics/Graphics.h"

namespace Kalder {

Checkbox::Checkbox(Image* unchecked, Image* checked_, int id_, CheckboxListener* listener_)
    : id(id_), listener(listener_), uncheckedImage(unchecked), checkedImage(checked_) {
    // The box shows a hand cursor when the mouse is over it.
    handCursor = true;
}

void Checkbox::SetChecked(bool b) {
    checked = b;
    if (listener) listener->CheckboxChecked(id, b);
    MarkDirty();
}

bool Checkbox::IsChecked() { return checked; }

void Checkbox::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    Toggle();
}

void Checkbox::KeyPress() { Toggle(); }

void Checkbox::Toggle() {
    checked = !checked;
    if (listener) listener->CheckboxChecked(id, checked);
    MarkDirty();
}

void Checkbox::Draw(Graphics& g) {
    // With no image for the current state, only the focus mark is drawn.
    if (Image* image = checked ? checkedImage : uncheckedImage) g.DrawImage(image, 0, 0);
    if (keyFocusShown) DrawFocusLook(g, Rect(0, 0, width, height));
}

} // namespace Kalder
