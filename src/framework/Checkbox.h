#pragma once
#include "framework/Widget.h"

namespace Kalder {

class CheckboxListener;

// A two-image box that toggles on every press (a double-click therefore toggles twice); Space or
// Enter toggles the focused box.
class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    // Tells the listener as a press does.
    virtual void SetChecked(bool checked);
    virtual bool IsChecked();

    void MouseDown(int x, int y, int clickCount) override;
    void Draw(Graphics& g) override;
    bool KeyFocusable() const override { return true; }
    void KeyPress() override;

private:
    void Toggle();

public:
    int id;
    CheckboxListener* listener;
    bool checked = false;
    Image* uncheckedImage;
    Image* checkedImage;
};

} // namespace Kalder
