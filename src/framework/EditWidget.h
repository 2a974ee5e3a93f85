#pragma once
#include <memory>
#include <string>

#include "framework/Widget.h"

namespace Kalder {

class EditListener;
class Font;

// A one-line text field: blinking caret, mouse and Shift selection, Ctrl word moves, cut, copy and
// paste through the clipboard, one level of undo (pressed twice it redoes), limits in characters or
// pixels, and horizontal scrolling. Runs of typing or of deleting count as one undo step.
class EditWidget : public Widget {
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // keyCode 0 means "the character c was typed".
    virtual void ProcessKey(int keyCode, char c);
    // Keeps a duplicate of the font.
    virtual void SetFont(Font* newFont);
    // Selects the whole new text, so typing replaces it.
    virtual void SetText(const std::string& newText);
    virtual bool IsWordChar(char c);
    // The caret position nearest to x.
    virtual int CharAtX(int x, int y);
    virtual void ScrollToCursor(bool bigSteps);
    // The system clipboard, through the application.
    virtual void CopyToClipboard(const std::string& clip);
    virtual std::string GetClipboard();

    using Widget::Resize;
    void Resize(int x, int y, int w, int h) override;
    bool WantsFocus() override { return true; }
    void Update() override;
    int UpdatesBeforeChange() const override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void KeyDown(int keyCode) override;
    bool TakesNavigationKeys() const override { return true; }
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MarkDirty() override;
    void Draw(Graphics& g) override;

    int id;
    std::string text;
    std::unique_ptr<Font> font;
    EditListener* listener;
    bool caretShown = false;
    int cursor = 0;
    int anchor = -1; // the other end of the selection; -1: none
    int blinkCounter = 0;
    int leftPos = 0;
    int maxChars = -1;
    int maxPixels = -1;
    std::string undoText;
    int undoCursor = 0;
    int undoAnchor = 0;
    int lastEditPos = 0;

private:
    Font& GetFont(); // creates the default face on first need
    bool HasSelection() const { return anchor != -1 && anchor != cursor; }
    int Width(int from, int to); // of text[from, to)
    bool KeyHeld(int keyCode) const;
};

} // namespace Kalder
