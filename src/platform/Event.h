#pragma once
#include <cstdint>

namespace Kalder::platform {

// An input or window event in the game's own terms. Keys are Windows-style virtual-key numbers
// (8 backspace, 9 tab, 13 return, 16 shift, 17 control, 35 end, 36 home, 37..40 arrows, 46 delete,
// 65..90 letters ...); characters are 8-bit; mouse clicks count 1, 2 (double), -1, -2 (right).
// Gamepad buttons and axes are numbered as below, the same for every pad the desktop knows.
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
    PadButton, // code: a PadButton number; value: 1 pressed, 0 released
    PadAxis,   // code: a PadAxis number; value: -32768 .. 32767 (a stick's left or up is negative)
};

// A gamepad's buttons by their place on an Xbox-style pad: A is the bottom face button.
enum PadButton : int {
    PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
    PadLeftShoulder, PadRightShoulder, PadUp, PadDown, PadLeft, PadRight, PadButtonCount
};
enum PadAxis : int { PadLeftX, PadLeftY, PadRightX, PadRightY, PadLeftTrigger, PadRightTrigger, PadAxisCount };

struct Event {
    EventType type = EventType::MouseMove;
    int x = 0, y = 0;
    int clicks = 0;
    int code = 0;
    int value = 0;
    bool buttons = false;
};

} // namespace Kalder::platform
