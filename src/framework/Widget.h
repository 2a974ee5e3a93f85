#pragma once
#include <climits>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Kalder {

class Graphics;
class Image;
class WidgetHost;
class WidgetManager;

// The base of every visible element: the board, the screens, dialogs and controls. Widgets live in
// one flat list in the WidgetManager, which routes input to them with coordinates relative to the
// widget's top-left corner and redraws only the dirty ones through a context clipped to the widget.
class Widget {
public:
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    Widget() = default;
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void Attached(WidgetManager* manager);
    virtual void Detached(WidgetManager* manager);
    virtual void StackingChanged();
    virtual void SetVisible(bool visible);
    // Rows of four ints r, g, b, a (or three, alpha 255).
    virtual void SetColors(const int (*rows)[4], int count);
    virtual void SetColors(const int (*rows)[3], int count);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index);
    virtual void SetOverlay(bool overlay);
    virtual void SetDisabled(bool disabled);
    virtual void SetHandCursor(bool hand);
    virtual void Resize(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void Draw(Graphics& g);
    virtual void Update();
    // How many updates from now pass before this widget changes on its own (a caret's blink, the
    // next step of an animation): 0 when the very next one may change it, kNoChangeDue when only
    // input does. The loop wakes by it on a still screen; every update still runs. The default,
    // kChangeUnknown, leaves it to the manager, which judges by what the widget's updates did lately.
    static constexpr int kNoChangeDue = INT_MAX;
    static constexpr int kChangeUnknown = -1;
    virtual int UpdatesBeforeChange() const;
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);

    // Keyboard and gamepad. A control the focus can rest on says so, does on Enter or Space what a
    // click does, and may use an arrow itself while focused (a slider's Left and Right).
    virtual bool KeyFocusable() const;
    virtual void KeyPress();
    virtual bool KeyAdjust(int keyCode);
    // A focus widget that takes the arrows, Enter and Space itself (the board, a text field).
    virtual bool TakesNavigationKeys() const;
    // A screen or dialog: the control the focus starts on, and the one Escape presses; null for
    // none (the focus then starts on the first control in reading order).
    virtual Widget* FirstKeyFocus();
    virtual Widget* BackOutControl();
    // Shows or hides the focus look; the manager decides which control has it.
    void SetKeyFocusShown(bool shown);

    // Text and number drawing with the context's current font (WidgetText.cpp).
    virtual void DrawShadowedCenteredLine(Graphics& g, int y, const std::string& text, const Color& color,
                                          const Color& shadowColor);
    virtual void DrawCenteredLine(Graphics& g, int y, const std::string& text);
    virtual int DrawEscapedString(Graphics& g, const std::string& text, int x, int y, int width,
                                  int justification, bool draw);
    virtual int DrawWrappedText(Graphics& g, const Rect& rect, const std::string& text, int lineSpacing,
                                int justification);
    virtual int MeasureWrappedHeight(Graphics& g, int width, const std::string& text, int lineSpacing);
    virtual int CountDigits(int n);
    virtual int DrawNumberStrip(Graphics& g, int number, int x, int y, Image* strip, int spacing);

    // Window coordinates.
    virtual bool Contains(int px, int py) const;
    virtual Rect GetInsetRect() const;
    virtual Rect GetRect() const;
    virtual bool Intersects(const Widget& other) const;
    virtual void MarkDirtyFull();
    virtual void MarkDirty();
    // The application, as the manager holding this widget offers it; null outside a manager.
    WidgetHost* Host() const;
    // Asks the host for a cursor kind (0 arrow, 1 hand, 2 dragging, 3 text).
    void SetCursorKind(int kind);

    int updateStamp = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool dirty = true;
    bool visible = true;
    bool acceptsMouse = true;
    bool overlay = false;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    bool translucent = false;
    bool needsBackground = false;
    // An opaque widget whose Draw depends only on its own state and draws the same for the same
    // state (no side effects) may ask to have only the parts that changed redrawn: the manager
    // records each frame's operations and compares them with the last (WidgetManager::DrawChanges).
    bool drawsChangesOnly = false;
    // Set by the manager when something else disturbed the widget's pixels: the next draw is whole.
    bool drawWhole = true;
    bool keyFocusShown = false; // the keyboard focus is here and keys are in use
    WidgetManager* manager = nullptr;
    std::vector<Color> colors;
    Insets insets;
    bool handCursor = false;
    int updateCount = 0;
    int lastChangingPass = -1; // the manager's update pass in which Update last marked something dirty
    Widget* tabPrev = nullptr;
    Widget* tabNext = nullptr;
};

} // namespace Kalder
