#pragma once
#include "framework/ButtonWidget.h"

namespace Kalder {

// A text link: its label underlined, in one colour, another while the mouse is over it.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void MouseEnter() override;
    void MouseLeave() override;
    void Draw(Graphics& g) override;

    Color color{255, 255, 255};
    Color overColor{255, 255, 255};
    int underlineSize = 1;
    int underlineOffset = 3;
};

} // namespace Kalder
