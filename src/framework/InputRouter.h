#pragma once
#include <deque>

#include "framework/PadKeys.h"
#include "platform/Event.h"
#include "platform/Window.h"

namespace Kalder {

class Image;
class WidgetManager;

// What the input router tells the application about the window.
class InputListener {
public:
    virtual ~InputListener() = default;
    // The player closed the window.
    virtual void CloseRequested() = 0;
    virtual void MinimizedChanged(bool minimized) = 0;
    // The application gained or lost the keyboard (active and not minimised); the widgets were told.
    virtual void FocusChanged(bool hasFocus) = 0;
    // A focus event reached a shown window that is not closing.
    virtual void ActivationChanged(bool active) = 0;
    virtual bool Closing() const = 0;
};

// Turns the window's events into widget input. It keeps the queue of events for the next input
// pass, the buttons held (the window captures the mouse while one is), whether the pointer is in
// the window, the focus state (active and not minimised) and the cursor the widgets asked for.
// Mouse events are dropped while the window is hidden. Gamepad events become the keys they stand
// for (PadKeys). It owns neither the widgets nor the window.
class InputRouter {
public:
    explicit InputRouter(InputListener& listener) : listener_(listener) {}

    // The widgets and the window the input goes to and comes from; either may be null.
    void Attach(WidgetManager* widgets, platform::Window* window);

    // Queues an event for the next input pass.
    void Queue(const platform::Event& e) { queue_.push_back(e); }
    // Takes the oldest queued event; false when there is none.
    bool TakeNext(platform::Event& e);
    // Delivers one event to the widgets and the application.
    void Handle(const platform::Event& e);
    // Notices the pointer leaving or entering without motion events.
    void CheckPointer();
    // Once per fixed update: the repeat of a direction held on a pad.
    void Tick();
    // How many updates pass before Tick repeats a held direction; -1 when none is held.
    int UpdatesBeforeRepeat() const { return pad_.UpdatesBeforeRepeat(); }

    // Cursor kinds: 0 arrow, 1 hand, 2 dragging, 3 text.
    void SetCursorKind(int kind);
    int CursorKind() const { return cursorKind_; }
    // Shows the cursor the widgets asked for: a custom image (drawn by the widget manager) when
    // custom cursors are on and the kind has one, else the system's.
    void ApplyCursor();
    void SetCustomCursor(int kind, Image* image);
    void SetCustomCursors(bool on) { customCursors_ = on; }
    bool CustomCursors() const { return customCursors_; }

    // The window was hidden for good: mouse input stops.
    void Hide() { hidden_ = true; }
    bool Hidden() const { return hidden_; }
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool Minimized() const { return minimized_; }
    // Forgets a minimised state (at shutdown); true when the window was minimised.
    bool ClearMinimized();
    bool HasFocus() const { return focusState_; }

private:
    void RefreshFocus();
    void SendKeys(const std::vector<PadKeys::KeyChange>& keys);

    InputListener& listener_;
    WidgetManager* widgets_ = nullptr;
    platform::Window* window_ = nullptr;
    std::deque<platform::Event> queue_;
    PadKeys pad_;
    int buttonsHeld_ = 0;
    bool mouseInWindow_ = false;
    bool hidden_ = false;
    bool active_ = true;
    bool minimized_ = false;
    bool focusState_ = true;
    int cursorKind_ = 0;
    bool cursorShown_ = true;
    bool customCursors_ = false;
    Image* customCursorImages_[4] = {};
};

} // namespace Kalder
