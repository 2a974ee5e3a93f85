#pragma once
#include <memory>
#include <string>

#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

class DialogButton;
class Font;

// A movable panel drawn from a nine-cell frame: a header line, word-wrapped lines, an optional
// footer and up to two buttons. The buttons are widgets of their own, added above the dialog when it
// is added. A dialog with id n reports its yes/OK (or single) button as n + 2000 and its no/cancel
// button as n + 3000 to the application. With keys, a yes/no question starts on NO (the answer that
// keeps the player's game) and Escape presses NO, CANCEL or the single button.
class Dialog : public Widget, public ButtonListener {
public:
    // buttonMode: 0 no buttons, 1 YES/NO, 2 OK/CANCEL, 3 one button labelled with the footer.
    Dialog(Image* frameImage, Image* buttonImage, int id, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    ~Dialog() override;

    using Widget::MouseUp;
    using Widget::Resize;
    void Attached(WidgetManager* m) override;
    void Detached(WidgetManager* m) override;
    void SetColor(int index, const Color& c) override;
    void Resize(int x, int y, int w, int h) override;
    void Draw(Graphics& g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    Widget* FirstKeyFocus() override;
    Widget* BackOutControl() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    // The height the texts and buttons need at this width; needs the header and lines fonts set.
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;

    struct ContentInsets {
        int left = 24, top = 24, right = 24, bottom = 24;
    };

    Image* frameImage;
    std::unique_ptr<DialogButton> yesButton, noButton;
    std::string header, footer, lines;
    int buttonMode;
    std::unique_ptr<Font> headerFont, linesFont;
    int linesJustification = 0;
    int extraLineSpacing = 0;
    ContentInsets contentInsets;
    int headerSpacing = 10;
    bool dragging = false;
    int dragX = 0, dragY = 0;
    int id;
    bool modal;

protected:
    // The dialog's own yes and no buttons, which it passes on to its host.
    bool IsOwnButton(int buttonId) const { return buttonId == id + 2000 || buttonId == id + 3000; }

private:
    int ButtonHeight() const;
};

} // namespace Kalder
