#include "framework/HyperlinkWidget.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Kalder {

HyperlinkWidget::HyperlinkWidget(int id_, ButtonListener* listener_) : ButtonWidget(id_, listener_) {
    handCursor = true;
}

void HyperlinkWidget::MouseEnter() {
    ButtonWidget::MouseEnter();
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
    g.SetColor(isOver ? overColor : color);
    g.DrawString(label, tx, ty);
    for (int i = 0; i < underlineSize; ++i) g.FillRect(tx, ty + underlineOffset + i, labelWidth, 1);
}

} // namespace Kalder
