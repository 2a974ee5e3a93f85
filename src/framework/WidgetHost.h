#pragma once
#include <cstdint>
#include <string>

#include "framework/ButtonListener.h"

namespace Kalder {

class DDInterface;

// What widgets ask of the application, reached through their WidgetManager: the pointer's shape,
// the clipboard, the clock, the display device new images belong to, and the buttons of dialogs,
// which report to the application by id. The application shell implements it; tests use a small
// recording host. A widget that is not in a manager has no host and asks nothing.
class WidgetHost : public ButtonListener {
public:
    // Cursor kinds: 0 arrow, 1 hand, 2 dragging, 3 text.
    virtual void SetCursorKind(int kind) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    virtual std::string GetClipboard() = 0;
    // The millisecond tick count of the application's clock.
    virtual uint32_t TickCount() = 0;
    // Null without a display.
    virtual DDInterface* DisplayDevice() = 0;
    // The player asked to close the program (the crash report window's keys).
    virtual void RequestClose() = 0;
    // A key the application acts on wherever the focus is (pause, help, quit ...); true when it
    // took the key, which then goes no further.
    virtual bool KeyShortcut(int /*keyCode*/) { return false; }
};

} // namespace Kalder
