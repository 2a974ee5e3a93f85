#pragma once
#include <vector>

namespace Kalder {

class Widget;
class WidgetManager;

// Moves the keyboard focus over the controls of the active layer: the modal dialog and what lies
// above it, or every widget when no dialog is up. Controls are taken in reading order (top to
// bottom, then left to right); the arrows and Tab step through them and wrap, Enter and Space press
// the focused one, Escape presses the layer's back-out control. It stays out of the way while the
// focus widget takes those keys itself (the board, a text field). The focus look is shown only while
// the manager says keys are in use, so a mouse player sees the screens as before.
class KeyNavigator {
public:
    explicit KeyNavigator(WidgetManager& manager) : manager_(manager) {}

    // A key for the active layer; true when it was a navigation key there.
    bool KeyDown(int keyCode, bool shift);
    // Puts the focus back on a control of the active layer after the widgets changed, and the look
    // on it while keys are in use.
    void Refresh();
    // The widget leaves the manager.
    void Forget(Widget* w);
    // The focused control; null when the active layer has none.
    Widget* Current() const { return current_; }
    // The controls of the active layer in reading order; empty while the focus widget takes the keys.
    std::vector<Widget*> Controls() const;
    // Whether the widget is in the active layer: at or above the modal barrier.
    bool InLayer(const Widget* w) const;

private:
    // The first answer of the layer's widgets, from the top down.
    Widget* AskLayer(Widget* (Widget::*question)()) const;
    void Step(int by);
    void ShowLook();

    WidgetManager& manager_;
    Widget* current_ = nullptr;
    Widget* shown_ = nullptr;
};

} // namespace Kalder
