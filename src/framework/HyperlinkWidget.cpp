/*
 * Draws a text link centred in its area, with an underline underlineSize rows thick and
 * underlineOffset below the baseline. It switches to overColor while hovered or focused, and adds
 * a gold bar beneath as its focus look.
 */
#include "framework/HyperlinkWidget.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Kalder {

HyperlinkWidget::HyperlinkWidget(int id_, ButtonListener* listener_) : ButtonWidget(id_, listener_) {
    handCursor = true;
}

void HyperlinkWidget::MouseEnter() {
    ButtonWidget::MouseEnter();
    // The label's colour changes with the hover state, so the link asks for MarkDirtyFull's
    // redraw.
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave() {
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

void HyperlinkWidget::Draw(Graphics& g) {
    EnsureFont(10);
    const int labelWidth = font->StringWidth(label);
    const int tx = (width - labelWidth) / 2;
    const int ty = (font->GetAscent() + height) / 2 - 1;
    g.SetFont(font.get());
    g.SetColor(isOver || keyFocusShown ? overColor : color);
    g.DrawString(label, tx, ty);
    for (int i = 0; i < underlineSize; ++i) g.FillRect(tx, ty + underlineOffset + i, labelWidth, 1);
    if (keyFocusShown) {
        // A link's focus look: its hover colour over a gold bar with a dark rim.
        const int barY = std::min(ty + underlineOffset + underlineSize + 1, height - 4);
        g.SetColor(Color(40, 20, 0, 200));
        g.FillRect(tx - 1, barY - 1, labelWidth + 2, 4);
        g.SetColor(Color(255, 208, 48));
        g.FillRect(tx, barY, labelWidth, 2);
    }
}

} // namespace Kalder
