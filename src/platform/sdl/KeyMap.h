#pragma once
#include <cstdint>

namespace Kalder::platform {

// SDL key symbols to the Windows-style virtual-key numbers the widgets use; 0 for keys the game
// does not know.
int VirtualKeyFromSdl(int32_t sdlKeycode);

// The control character a Ctrl+letter press stands for (Ctrl+C is 3, Ctrl+V 22 ...), or 0.
int ControlCharFromSdl(int32_t sdlKeycode);

// Turns UTF-8 text input into the game's 8-bit characters (Latin-1); others are dropped.
int Utf8ToLatin1(const char* utf8, char* out, int capacity);

} // namespace Kalder::platform
