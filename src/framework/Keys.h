#pragma once
// The key codes widgets see: Windows-style virtual-key numbers, whatever the desktop calls them.
// Letters and digits are their capital ASCII codes ('A' 65 .. 'Z' 90, '0' 48 .. '9' 57).

namespace Kalder::Key {

enum : int {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Pause = 19,
    Escape = 27,
    Space = 32,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
    Menu = 93, // the context-menu key; a gamepad's Start sends it too
    F1 = 112,
    F10 = 121,
};

constexpr bool IsArrow(int code) { return code >= Left && code <= Down; }
constexpr bool IsModifier(int code) { return code == Shift || code == Control || code == Alt; }

} // namespace Kalder::Key
