/*
 * Finds the active layer by walking the manager's widget list from its end back to the modal
 * barrier. Controls gathers that layer's focusable widgets in reading order, and Refresh keeps
 * current_ on one of them. Step moves current_ with wrap-around, and ShowLook puts the focus look
 * on it only while keys are in use. KeyDown refreshes before and after acting, so a control that
 * vanished or was disabled is never pressed.
 */
#include "framework/KeyNavigator.h"

#include <algorithm>

#include "framework/Keys.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

namespace Kalder {

bool KeyNavigator::InLayer(const Widget* w) const {
    const auto& list = manager_.Widgets();
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return false;
    if (!manager_.modalBarrier) return true;
    auto barrier = std::find(list.begin(), list.end(), manager_.modalBarrier);
    // The list runs bottom to top, so a widget at the barrier's index or later is in the layer.
    return std::distance(list.begin(), barrier) <= std::distance(list.begin(), it);
}

std::vector<Widget*> KeyNavigator::Controls() const {
    std::vector<Widget*> out;
    const Widget* focus = manager_.focusWidget;
    // The empty list leaves Refresh with no current control, so KeyDown returns false for every
    // key but Escape.
    if (focus && focus->TakesNavigationKeys() && InLayer(focus)) return out;
    for (auto it = manager_.Widgets().rbegin(); it != manager_.Widgets().rend(); ++it) {
        Widget* w = *it;
        if (w->visible && !w->disabled && w->KeyFocusable()) out.push_back(w);
        if (w == manager_.modalBarrier) break;
    }
    // The stable sort keeps the top-down order for widgets at the same position.
    std::stable_sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) {
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    return out;
}

Widget* KeyNavigator::AskLayer(Widget* (Widget::*question)()) const {
    for (auto it = manager_.Widgets().rbegin(); it != manager_.Widgets().rend(); ++it) {
        Widget* w = *it;
        // Only visible widgets are asked; the barrier itself is asked before the walk stops.
        if (w->visible)
            if (Widget* answer = (w->*question)()) return answer;
        if (w == manager_.modalBarrier) break;
    }
    return nullptr;
}

void KeyNavigator::Refresh() {
    const std::vector<Widget*> controls = Controls();
    // A current_ no longer among the controls is replaced: first by the layer's suggested start
    // control if it is one of them, else by the first control in reading order.
    if (std::find(controls.begin(), controls.end(), current_) == controls.end()) {
        Widget* first = AskLayer(&Widget::FirstKeyFocus);
        if (std::find(controls.begin(), controls.end(), first) == controls.end())
            first = controls.empty() ? nullptr : controls.front();
        current_ = first;
    }
    ShowLook();
}

void KeyNavigator::ShowLook() {
    Widget* want = manager_.keysInUse ? current_ : nullptr;
    if (want == shown_) return;
    if (shown_) shown_->SetKeyFocusShown(false);
    shown_ = want;
    if (shown_) shown_->SetKeyFocusShown(true);
}

void KeyNavigator::Forget(Widget* w) {
    if (current_ == w) current_ = nullptr;
    if (shown_ == w) {
        w->keyFocusShown = false;
        shown_ = nullptr;
    }
}

void KeyNavigator::Step(int by) {
    const std::vector<Widget*> controls = Controls();
    if (controls.empty()) return;
    auto it = std::find(controls.begin(), controls.end(), current_);
    const int n = int(controls.size());
    const int at = it == controls.end() ? 0 : int(it - controls.begin());
    // The double modulo keeps the index in range for negative steps: at 0, by -1 and n 3 give ((-1
    // % 3) + 3) % 3 = 2, the last control.
    current_ = controls[size_t(((at + by) % n + n) % n)];
}

bool KeyNavigator::KeyDown(int code, bool shift) {
    const bool navigation = Key::IsArrow(code) || code == Key::Tab || code == Key::Enter || code == Key::Space ||
                            code == Key::Escape;
    // Other keys return false so the caller can hand them on.
    if (!navigation) return false;
    Refresh();
    if (code == Key::Escape) {
        // Pressed even with no control focused: a screen without buttons may still be left.
        if (Widget* back = AskLayer(&Widget::BackOutControl); back && back->visible && !back->disabled) {
            manager_.SetKeysInUse(true);
            back->KeyPress();
        }
        return true;
    }
    if (!current_) return false;
    if (!manager_.keysInUse) {
        // The first key only shows where the focus is; Enter and Space already press.
        manager_.SetKeysInUse(true);
        if (code != Key::Enter && code != Key::Space) return true;
    }
    if (code == Key::Enter || code == Key::Space) {
        current_->KeyPress();
    } else if (Key::IsArrow(code) && current_->KeyAdjust(code)) {
        // the control used the arrow
    } else {
        const bool back = code == Key::Left || code == Key::Up || (code == Key::Tab && shift);
        Step(back ? -1 : 1);
    }
    Refresh();
    return true;
}

} // namespace Kalder
