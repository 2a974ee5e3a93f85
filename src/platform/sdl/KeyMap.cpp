/*
 * Translates SDL input for the widgets: key symbols to Windows-style virtual-key numbers,
 * Ctrl+letter to control characters, and UTF-8 text to Latin-1 bytes. The functions share no
 * state.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL.h>

namespace Kalder::platform {

int VirtualKeyFromSdl(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F1..F12 map to 112..123, so F5 gives 116.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    // Keypad 1..9 become 97..105; keypad 0 is handled in the switch as 96 because SDL places it
    // after keypad 9.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    default: return 0;
    }
}

int ControlCharFromSdl(int32_t key) {
    // Ctrl+A is 1 through Ctrl+Z 26; SDL's letter key symbols are lower case, hence the a..z
    // range.
    if (key >= SDLK_a && key <= SDLK_z) return 1 + (key - SDLK_a);
    return 0;
}

// Decodes one sequence per step: the lead byte gives the payload bits and how many continuation
// bytes follow. A bad lead byte is skipped alone; a broken sequence is dropped and decoding
// resumes at the byte that broke it. Only code points 0x20..0xFF other than 0x7F are written.
// Example: "é" as C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
int Utf8ToLatin1(const char* s, char* out, int capacity) {
    int n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p && n < capacity) {
        unsigned code;
        int extra;
        if (*p < 0x80) {
            code = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            code = *p & 0x07;
            extra = 3;
        } else {
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
            ++p;
        }
        if (ok && code >= 0x20 && code < 0x100 && code != 0x7F) out[n++] = char(code);
    }
    // Returns the number of bytes written; out is not NUL-terminated, and input left over when
    // capacity is reached is ignored.
    return n;
}

} // namespace Kalder::platform
