#pragma once
#include <cstdint>

namespace Kalder::platform {

// An input or window event in the game's own terms. Keys are Windows-style virtual-key numbers
// (8 backspace, 9 tab, 13 return, 16 shift, 17 control, 35 end, 36 home, 37..40 arrows, 46 delete,
// 65..90 letters ...); characters are 8-bit; mouse clicks count 1, 2 (double), -1, -2 (right).
enum class EventType {
    MouseMove,   // x, y; buttons says whether a button is held (a drag)
    MouseDown,   // x, y, clicks
    MouseUp,     // x, y, clicks
    KeyDown,     // code
    KeyUp,       // code
    Char,        // code
    Focus,       // value: 1 gained, 0 lost
    Minimize,    // value: 1 minimised, 0 restored
    ToggleFullscreen,
    Close,
};

struct Event {
    EventType type = EventType::MouseMove;
    int x = 0, y = 0;
    int clicks = 0;
    int code = 0;
    int value = 0;
    bool buttons = false;
};

} // namespace Kalder::platform
