/*
 * Builds a framed dialog that owns its DialogButtons, registers them with the manager along with
 * itself, lays them out on the bottom inset, draws header, wrapped lines and footer, and lets the
 * player drag the panel. Button ids are the dialog's id plus 2000 or 3000, and the button
 * callbacks forward only those ids to the host. Draw falls back to SysFont for fonts not yet set,
 * so GetPreferredHeight before the first Draw without fonts leaves the text out.
 */
#include "framework/Dialog.h"

#include "fonts/SysFont.h"
#include "framework/DialogButton.h"
#include "framework/WidgetHost.h"
#include "framework/WidgetManager.h"
#include "graphics/Graphics.h"

namespace Kalder {

Dialog::Dialog(Image* frame, Image* buttonImage, int id_, bool modal_, const std::string& header_,
               const std::string& lines_, const std::string& footer_, int buttonMode_)
    : frameImage(frame), header(header_), footer(footer_), lines(lines_), buttonMode(buttonMode_), id(id_),
      modal(modal_) {
    translucent = true;
    needsBackground = true;
    // Colour slots: 0 header, 1 lines, 2 footer, while slot 3 is passed to the buttons by
    // SetColor.
    colors = {Color(255, 255, 255), Color(255, 255, 0), Color(255, 255, 255), Color(255, 255, 255)};
    // Modes 1 and 2 differ only in labels; mode 3 makes one button labelled with the footer; any
    // other mode makes no buttons.
    if (buttonMode == 1 || buttonMode == 2) {
        yesButton = std::make_unique<DialogButton>(buttonImage, id + 2000, this);
        noButton = std::make_unique<DialogButton>(buttonImage, id + 3000, this);
        yesButton->label = buttonMode == 1 ? "YES" : "OK";
        noButton->label = buttonMode == 1 ? "NO" : "CANCEL";
    } else if (buttonMode == 3) {
        yesButton = std::make_unique<DialogButton>(buttonImage, id + 2000, this);
        yesButton->label = footer;
    }
}

Dialog::~Dialog() = default;

void Dialog::Attached(WidgetManager* m) {
    Widget::Attached(m);
    if (!m) return;
    // The buttons join the manager after the dialog and leave when it does; a null manager does
    // nothing.
    if (yesButton) m->AddWidget(yesButton.get());
    if (noButton) m->AddWidget(noButton.get());
}

void Dialog::Detached(WidgetManager* m) {
    Widget::Detached(m);
    if (!m) return;
    if (yesButton) m->RemoveWidget(yesButton.get());
    if (noButton) m->RemoveWidget(noButton.get());
}

void Dialog::SetColor(int index, const Color& c) {
    Widget::SetColor(index, c);
    if (index != 3) return;
    if (yesButton) yesButton->SetColor(0, c);
    if (noButton) noButton->SetColor(0, c);
}

int Dialog::ButtonHeight() const {
    const DialogButton* b = yesButton ? yesButton.get() : noButton.get();
    // Uses the first button present; 0 with no buttons or no button image.
    return b && b->buttonImage ? b->buttonImage->height : 0;
}

void Dialog::Resize(int x_, int y_, int w, int h) {
    Widget::Resize(x_, y_, w, h);
    const auto& in = contentInsets;
    const int bh = ButtonHeight();
    // Buttons sit on the bottom inset: y 100, height 200, inset 24 and button height 30 give 246.
    const int by = y_ + h - in.bottom - bh;
    if (yesButton && noButton) {
        // Two buttons split the inner width with an 8-pixel gap: width 300 and insets 24 give 122
        // each, NO starting 130 pixels after YES.
        const int bw = (w - in.left - in.right - 8) / 2;
        yesButton->Resize(x_ + in.left, by, bw, bh);
        noButton->Resize(x_ + in.left + bw + 8, by, bw, bh);
    } else if (yesButton) {
        yesButton->Resize(x_ + in.left, by, w - in.left - in.right, bh);
    }
}

void Dialog::SetButtonFont(Font* font) {
    if (yesButton) yesButton->SetFont(font);
    if (noButton) noButton->SetFont(font);
}

// The dialog keeps its own copy; null clears it so Draw falls back to SysFont.
void Dialog::SetHeaderFont(Font* font) { headerFont = font ? font->Duplicate() : nullptr; }
void Dialog::SetLinesFont(Font* font) { linesFont = font ? font->Duplicate() : nullptr; }
bool Dialog::IsModal() { return modal; }

int Dialog::GetPreferredHeight(int w) {
    const auto& in = contentInsets;
    int h = in.top + in.bottom;
    bool placed = false;
    if (!header.empty() && headerFont) {
        h += headerFont->GetHeight() - headerFont->GetAscentPadding();
        placed = true;
    }
    if (!lines.empty() && linesFont) {
        if (placed) h += headerSpacing;
        Graphics scratch;
        scratch.SetFont(linesFont.get());
        // Wraps at the same width Draw uses, so measured and drawn lines break at the same words.
        h += MeasureWrappedHeight(scratch, w - in.left - in.right - 4, lines,
                                  linesFont->GetLineSpacing() + extraLineSpacing);
        placed = true;
    }
    // The footer counts only when it is not the button label, and it needs headerFont because Draw
    // writes it in that font.
    if (!footer.empty() && buttonMode != 3 && headerFont) {
        if (placed) h += 8;
        h += headerFont->GetLineSpacing();
        placed = true;
    }
    if (yesButton) {
        if (placed) h += 8;
        // 8 pixels separate buttons from the text above, and 8 more follow the button height.
        h += ButtonHeight() + 8;
    }
    return h;
}

void Dialog::Draw(Graphics& g) {
    if (!headerFont) headerFont = std::make_unique<SysFont>("SansSerif", 14, 1);
    if (!linesFont) linesFont = std::make_unique<SysFont>("SansSerif", 12, 1);
    if (frameImage) g.DrawImageBox(Rect(0, 0, width, height), frameImage);

    const auto& in = contentInsets;
    int y_ = in.top;
    if (!header.empty()) {
        // Moves to the header's baseline, less the font's ascent padding.
        y_ += headerFont->GetAscent() - headerFont->GetAscentPadding();
        g.SetFont(headerFont.get());
        g.SetColor(GetColor(0));
        DrawCenteredLine(g, y_, header);
        y_ += headerFont->GetHeight() - headerFont->GetAscent();
        y_ += headerSpacing;
    }
    g.SetFont(linesFont.get());
    g.SetColor(GetColor(1));
    // DrawWrappedText returns the height used, which places the footer below the lines.
    y_ += DrawWrappedText(g, Rect(in.left + 2, y_, width - in.left - in.right - 4, 0), lines,
                          linesFont->GetLineSpacing() + extraLineSpacing, linesJustification);
    if (!footer.empty() && buttonMode != 3) {
        y_ += 8 + headerFont->GetLineSpacing();
        g.SetFont(headerFont.get());
        g.SetColor(GetColor(2));
        DrawCenteredLine(g, y_, footer);
    }
}

void Dialog::MouseDown(int x_, int y_, int clickCount) {
    // Only a single click starts a drag; cursor kind 2 is shown until release resets it to 0.
    if (clickCount != 1) return;
    SetCursorKind(2);
    dragging = true;
    dragX = x_;
    dragY = y_;
}

void Dialog::MouseUp(int, int) {
    if (!dragging) return;
    SetCursorKind(0);
    dragging = false;
}

void Dialog::MouseDrag(int x_, int y_) {
    // Only a left-button grab moves the dialog; a right press or a double-click does not.
    if (!dragging) return;
    // Without a manager the limits are computed against a 0 by 0 area.
    const int W = manager ? manager->width : 0;
    const int H = manager ? manager->height : 0;
    int newX = x + x_ - dragX;
    // At most 8 pixels may leave each edge: with W 800 and width 300, newX stays within -8..508.
    if (newX < -8)
        newX = -8;
    else if (newX + width > W + 8)
        newX = W + 8 - width;
    int newY = y + y_ - dragY;
    if (newY < -8)
        newY = -8;
    else if (newY + height > H + 8)
        newY = H + 8 - height;
    // The grab point is recomputed against the new position and kept 8 pixels inside, so after an
    // edge stops the dialog it follows the pointer at once when the pointer turns back; unclamped
    // moves leave dragX unchanged.
    dragX = std::clamp(x_ + x - newX, 8, std::max(8, width - 9));
    dragY = std::clamp(y_ + y - newY, 8, std::max(8, height - 9));
    Move(newX, newY);
}

// Yes/no questions start key focus on NO; other modes choose none.
Widget* Dialog::FirstKeyFocus() { return buttonMode == 1 ? noButton.get() : nullptr; }

// Escape presses NO or CANCEL, else the single button of mode 3, else nothing.
Widget* Dialog::BackOutControl() {
    if (noButton) return noButton.get();
    return buttonMode == 3 ? yesButton.get() : nullptr;
}

void Dialog::ButtonPress(int buttonId) {
    WidgetHost* host = Host();
    // Ids other than the dialog's own two are not passed on, and nothing is passed without a host.
    if (IsOwnButton(buttonId) && host) host->ButtonPress(buttonId);
}

void Dialog::ButtonDepress(int buttonId) {
    WidgetHost* host = Host();
    if (IsOwnButton(buttonId) && host) host->ButtonDepress(buttonId);
}

void Dialog::ButtonDownTick(int buttonId) {
    WidgetHost* host = Host();
    if (IsOwnButton(buttonId) && host) host->ButtonDownTick(buttonId);
}

} // namespace Kalder
