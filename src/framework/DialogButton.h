#pragma once
#include "framework/ButtonWidget.h"

namespace Kalder {

// The push button of dialogs: a nine-cell button image stretched to its size with a centred label.
class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* buttonImage, int id, ButtonListener* listener);

    void Draw(Graphics& g) override;
};

} // namespace Kalder
