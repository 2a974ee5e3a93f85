/*
 * Implements the push button. The mouse and key handlers turn presses into ButtonListener calls by
 * id. Update ticks a held button and fades the hover glow, and Draw paints from the state images
 * or a grey bevel. Each override calls Widget's handler first, so isDown and isOver are current
 * before the listener hears of the event. MouseEnter, MouseLeave, Update and Draw share overAlpha.
 */
#include "framework/ButtonWidget.h"

#include "fonts/SysFont.h"
#include "framework/ButtonListener.h"
#include "framework/FocusLook.h"
#include "graphics/Graphics.h"

namespace Kalder {

ButtonWidget::ButtonWidget(int id_, ButtonListener* listener_) : id(id_), listener(listener_) {
    // Both label colours start black, so hovering changes no colour until one is set.
    colors = {Color(0, 0, 0), Color(0, 0, 0)};
}

ButtonWidget::~ButtonWidget() = default;

// A null font clears the button's own font. Otherwise the button keeps a duplicate, and the caller
// still owns the one it passed.
void ButtonWidget::SetFont(Font* newFont) { font = newFont ? newFont->Duplicate() : nullptr; }

void ButtonWidget::EnsureFont(int points) {
    // Only fills in a missing font, so a font set through SetFont always wins.
    if (!font) font = std::make_unique<SysFont>("SansSerif", points, points == 10 ? 0 : 1);
}

// Moving off a held button stops its ticks and its pressed look until the mouse returns.
bool ButtonWidget::IsButtonDown() const { return isDown && isOver && !disabled; }

void ButtonWidget::SetDisabled(bool d) {
    Widget::SetDisabled(d);
    // Only the disabled image changes with this state, so without one no redraw is needed.
    if (disabledImage) MarkDirty();
}

void ButtonWidget::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    if (!disabled && listener) listener->ButtonPress(id, clickCount);
    MarkDirtyFull();
}

void ButtonWidget::MouseUp(int x, int y) {
    Widget::MouseUp(x, y);
    if (isOver && !disabled && listener) listener->ButtonDepress(id);
    MarkDirtyFull();
}

bool ButtonWidget::KeyFocusable() const { return !noDraw; }

// The keyboard gives a single click: a press with count 1, followed at once by a depress. Disabled
// buttons ignore it.
void ButtonWidget::KeyPress() {
    if (disabled || !listener) return;
    listener->ButtonPress(id, 1);
    listener->ButtonDepress(id);
}

void ButtonWidget::Update() {
    Widget::Update();
    if (IsButtonDown() && listener) listener->ButtonDownTick(id);
    // With overAlphaSpeed 1.0 the glow drops from 1 to 0 in a single update; a speed of 0.1 takes
    // ten updates.
    if (!isDown && !isOver && overAlpha > 0) {
        overAlpha = std::max(0.0, overAlpha - overAlphaSpeed);
        MarkDirty();
    }
}

// Held down it ticks its listener, and its hover glow fades out one step an update.
int ButtonWidget::UpdatesBeforeChange() const {
    // These conditions must match Update's, or the loop could skip updates the button still needs.
    const bool ticking = IsButtonDown() && listener;
    const bool fading = !isDown && !isOver && overAlpha > 0;
    return ticking || fading ? 0 : kNoChangeDue;
}

void ButtonWidget::MouseEnter() {
    Widget::MouseEnter();
    // Entering and leaving both set full alpha, so once the mouse is gone the glow fades from
    // full.
    overAlpha = 1;
    if (isDown || overImage || GetColor(0) != GetColor(1)) MarkDirtyFull();
}

void ButtonWidget::MouseLeave() {
    Widget::MouseLeave();
    overAlpha = 1;
    if (isDown || overImage) MarkDirtyFull();
}

void ButtonWidget::Draw(Graphics& g) {
    if (noDraw) return;
    if (!font && !label.empty()) EnsureFont(10);
    bool pressed = IsButtonDown();
    if (inverted) pressed = !pressed;

    int tx = 0, ty = 0;
    if (font) {
        tx = (width - font->StringWidth(label)) / 2;
        // Places the label's baseline near the middle: ascent 12 and height 24 give (12 + 24 - 2 -
        // 1) / 2 = 16.
        ty = (font->GetAscent() + height - font->GetAscent() / 6 - 1) / 2;
        g.SetFont(font.get());
    }
    Color labelColor;
    if (buttonImage || downImage) {
        if (pressed) {
            if (downImage)
                g.DrawImage(downImage, 0, 0);
            else if (Image* face = overImage ? overImage : buttonImage)
                g.DrawImage(face, 1, 1);
            labelColor = GetColor(1);
            ++tx;
            ++ty;
        } else {
            if (disabled && disabledImage) {
                g.DrawImage(disabledImage, 0, 0);
            } else if ((isOver || isDown) && overImage) {
                g.DrawImage(overImage, 0, 0);
            } else if (overAlpha > 0 && overImage) {
                if (buttonImage) g.DrawImage(buttonImage, 0, 0);
                // Draws through a copy, so the colorize flag and the alpha colour do not carry
                // over to later drawing on g.
                Graphics faded(g);
                faded.SetColorizeImages(true);
                faded.SetColor(Color(255, 255, 255, int(overAlpha * 255)));
                faded.DrawImage(overImage, 0, 0);
            } else if (buttonImage) {
                g.DrawImage(buttonImage, 0, 0);
            }
            labelColor = GetColor(isOver ? 1 : 0);
        }
    } else {
        // The bevelled grey face of a button without artwork.
        const Color light(255, 255, 255), dark(0, 0, 0), shade(132, 132, 132);
        g.SetColor(Color(212, 212, 212));
        g.FillRect(0, 0, width, height);
        // Pressed swaps the light and dark edges, so the bevel looks sunken instead of raised.
        g.SetColor(pressed ? dark : light);
        g.FillRect(0, 0, width - 1, 1);
        g.FillRect(0, 0, 1, height - 1);
        g.SetColor(pressed ? light : dark);
        g.FillRect(0, height - 1, width, 1);
        g.FillRect(width - 1, 0, 1, height);
        g.SetColor(shade);
        if (pressed) {
            g.FillRect(1, 1, width - 3, 1);
            g.FillRect(1, 1, 1, height - 3);
            // Shifts the label with the face so it appears pushed in.
            ++tx;
            ++ty;
        } else {
            g.FillRect(1, height - 2, width - 2, 1);
            g.FillRect(width - 2, 1, 1, height - 2);
        }
        labelColor = Color(0, 0, 0);
    }
    if (font) {
        g.SetColor(labelColor);
        g.DrawString(label, tx, ty);
    }
    // Drawn last so the focus mark sits above both the face and the label.
    if (keyFocusShown) DrawFocusLook(g, Rect(0, 0, width, height));
}

} // namespace Kalder
