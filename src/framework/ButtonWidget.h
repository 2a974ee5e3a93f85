#pragma once
#include <memory>
#include <string>

#include "framework/Widget.h"

namespace Kalder {

class ButtonListener;
class Font;

// A push button drawn from state images (or a grey bevel without them), with an optional label and a
// hover image that fades out after the mouse leaves. A press reports ButtonPress, every update while
// held over it ButtonDownTick, and a release over it ButtonDepress; Enter or Space on the focused
// button reports the same press and release a click does.
class ButtonWidget : public Widget {
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    // Keeps a duplicate of the font.
    virtual void SetFont(Font* newFont);
    virtual bool IsButtonDown() const;

    using Widget::MouseUp;
    void SetDisabled(bool d) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;
    void Update() override;
    int UpdatesBeforeChange() const override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Draw(Graphics& g) override;
    bool KeyFocusable() const override;
    void KeyPress() override;

    int id;
    std::string label;
    std::unique_ptr<Font> font;
    Image* buttonImage = nullptr;
    Image* overImage = nullptr;
    Image* downImage = nullptr;
    Image* disabledImage = nullptr;
    bool inverted = false;
    bool noDraw = false;
    ButtonListener* listener;
    double overAlpha = 0;
    double overAlphaSpeed = 1.0;

protected:
    // The standard controls' face when none was set: SansSerif at `points`.
    void EnsureFont(int points);
};

} // namespace Kalder
