/*
 * Carries events from a queue to the widget manager and the application's listener. Handle routes
 * mouse, key, focus, minimise, close and pad events. Mouse buttons are counted, so moves become
 * drags and the window keeps mouse capture until the last button is released. The widgets' focus
 * is derived from being active and not minimised, and is reported only when it changes.
 * ApplyCursor shows either a custom image through the widget manager or a system cursor, and hides
 * the system cursor only while an image stands in for it.
 */
#include "framework/InputRouter.h"

#include <algorithm>

#include "framework/WidgetManager.h"

namespace Kalder {

using platform::Event;
using platform::EventType;

void InputRouter::Attach(WidgetManager* widgets, platform::Window* window) {
    widgets_ = widgets;
    window_ = window;
}

bool InputRouter::TakeNext(Event& e) {
    if (queue_.empty()) return false;
    e = queue_.front();
    queue_.pop_front();
    return true;
}

void InputRouter::Handle(const Event& e) {
    bool mouse = e.type == EventType::MouseMove || e.type == EventType::MouseDown || e.type == EventType::MouseUp;
    // A hidden window takes no mouse input, not even the release of a held button.
    if (mouse && hidden_) return;
    switch (e.type) {
    case EventType::MouseDown:
        ++buttonsHeld_;
        widgets_->MouseDown(e.x, e.y, e.clicks);
        if (window_) window_->CaptureMouse(true);
        break;
    case EventType::MouseUp:
        // Floored at 0, so an unmatched release cannot make the count negative.
        buttonsHeld_ = std::max(0, buttonsHeld_ - 1);
        widgets_->MouseUp(e.x, e.y, e.clicks);
        // Capture ends only when the last held button is released.
        if (window_ && buttonsHeld_ == 0) window_->CaptureMouse(false);
        break;
    case EventType::MouseMove:
        if (buttonsHeld_ > 0)
            widgets_->MouseDrag(e.x, e.y);
        else
            widgets_->MouseMoveInWindow(e.x, e.y);
        // Motion shows the pointer is inside, so the cursor the widgets asked for is applied
        // again.
        if (!mouseInWindow_) {
            mouseInWindow_ = true;
            ApplyCursor();
        }
        break;
    case EventType::Minimize:
        // The listener hears only of a change; focus is refreshed either way, since minimising
        // takes it away.
        if ((e.value != 0) != minimized_) {
            minimized_ = e.value != 0;
            listener_.MinimizedChanged(minimized_);
        }
        RefreshFocus();
        break;
    case EventType::Close: listener_.CloseRequested(); break;
    case EventType::Focus:
        active_ = e.value != 0;
        // active_ is still updated while hidden or closing, but neither the widgets nor the
        // listener are told.
        if (hidden_ || listener_.Closing()) break;
        RefreshFocus();
        listener_.ActivationChanged(active_);
        break;
    case EventType::KeyDown: widgets_->KeyDown(e.code); break;
    case EventType::KeyUp: widgets_->KeyUp(e.code); break;
    case EventType::Char: widgets_->KeyChar(char(e.code)); break;
    // The application handles this before events are queued.
    case EventType::ToggleFullscreen: break;
    case EventType::PadButton:
    case EventType::PadAxis: {
        // PadKeys turns the pad event into key presses and releases, which are sent to the widgets
        // in order.
        std::vector<PadKeys::KeyChange> keys;
        pad_.Handle(e, keys);
        SendKeys(keys);
        break;
    }
    }
}

void InputRouter::Tick() {
    std::vector<PadKeys::KeyChange> keys;
    pad_.Tick(keys);
    SendKeys(keys);
}

void InputRouter::SendKeys(const std::vector<PadKeys::KeyChange>& keys) {
    if (!widgets_) return;
    for (const PadKeys::KeyChange& k : keys) {
        if (k.down)
            widgets_->KeyDown(k.code);
        else
            widgets_->KeyUp(k.code);
    }
}

void InputRouter::CheckPointer() {
    if (hidden_ || !window_) return;
    // A held button counts as inside, since the window then has the mouse captured.
    bool inside = window_->PointerInside() || buttonsHeld_ > 0;
    if (inside == mouseInWindow_) return;
    // Only leaving is passed to the widgets; entering shows only in the cursor.
    if (!inside) widgets_->MouseExit();
    mouseInWindow_ = inside;
    ApplyCursor();
}

void InputRouter::RefreshFocus() {
    bool f = active_ && !minimized_;
    // The widgets and the listener hear only of a change in the combined state.
    if (f == focusState_) return;
    focusState_ = f;
    if (f)
        widgets_->GotFocus();
    else
        widgets_->LostFocus();
    listener_.FocusChanged(f);
}

bool InputRouter::ClearMinimized() {
    bool was = minimized_;
    minimized_ = false;
    return was;
}

void InputRouter::SetCursorKind(int kind) {
    cursorKind_ = kind;
    ApplyCursor();
}

void InputRouter::SetCustomCursor(int kind, Image* image) {
    // Kinds outside 0 to 3 are ignored.
    if (kind >= 0 && kind < 4) customCursorImages_[kind] = image;
}

void InputRouter::ApplyCursor() {
    if (!widgets_) return;
    bool wantShown = true;
    if (mouseInWindow_) {
        Image* custom = (cursorKind_ >= 0 && cursorKind_ < 4) ? customCursorImages_[cursorKind_] : nullptr;
        // A custom image replaces the system cursor, which is then hidden; otherwise the system
        // cursor for the kind is set and any image is cleared.
        if (custom && customCursors_) {
            widgets_->SetCursorImage(custom);
            wantShown = false;
        } else {
            if (window_) {
                // Kind 2 and any unknown kind show the dragging cursor.
                platform::SystemCursor c = cursorKind_ == 0   ? platform::SystemCursor::Arrow
                                           : cursorKind_ == 1 ? platform::SystemCursor::Hand
                                           : cursorKind_ == 3 ? platform::SystemCursor::IBeam
                                                              : platform::SystemCursor::Dragging;
                window_->SetCursor(c);
            }
            widgets_->SetCursorImage(nullptr);
        }
    } else {
        if (window_) window_->SetCursor(platform::SystemCursor::Arrow);
        widgets_->SetCursorImage(nullptr);
    }
    // The window is told only when the shown state changes.
    if (wantShown != cursorShown_) {
        cursorShown_ = wantShown;
        if (window_) window_->ShowCursor(wantShown);
    }
}

} // namespace Kalder
