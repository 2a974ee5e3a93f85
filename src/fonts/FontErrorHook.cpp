/*
 * Holds one process-wide fatal-error hook, swapped by SetFontErrorHook; ShowFontError passes it
 * the fixed title and the text, or prints both to standard error when it is empty.
 */
#include "fonts/FontErrorHook.h"

#include <cstdio>

namespace Kalder {

namespace {
FontErrorHook& Hook() {
    static FontErrorHook hook;
    return hook;
}
} // namespace

FontErrorHook SetFontErrorHook(FontErrorHook hook) {
    FontErrorHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

void ShowFontError(const std::string& text) {
    static const std::string title = "FATAL ERROR";
    if (Hook()) {
        Hook()(title, text);
        return;
    }
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
}

} // namespace Kalder
