#pragma once
#include <functional>
#include <string>

namespace Kalder {

// Fonts sit below the application, so the application tells them how to show a fatal error (its
// message box titled "FATAL ERROR"). Until it does, errors go to standard error.
using FontErrorHook = std::function<void(const std::string& title, const std::string& text)>;

// Replaces the hook; an empty hook restores the standard-error default. Returns the previous one.
FontErrorHook SetFontErrorHook(FontErrorHook hook);
void ShowFontError(const std::string& text);

} // namespace Kalder
