#pragma once
#include <cstdint>
#include <string>

namespace Kalder::platform {

// Small operating-system services the framework needs, each a plain function.

// A message box; headless (or without a display) the text goes to standard error instead.
void ShowMessageBox(const std::string& title, const std::string& text, bool error, bool headless);
// A line for the developer: standard error.
void DebugOutput(const std::string& text);

std::string GetClipboardText();
void SetClipboardText(const std::string& text);

// Raises or restores the calling thread's priority; a refusal is ignored.
void SetThreadAboveNormal(bool above);
uint32_t CurrentThreadId();

// The folder holding the running executable, without a trailing separator.
std::string ExecutableDir();
std::string ExecutablePath();
bool ChangeDirectory(const std::string& dir);

// Asks the desktop to open a web page; true when the request was accepted.
bool OpenUrl(const std::string& url);

// Hands memory the allocator keeps after large frees back to the system, so resident memory falls
// when a big buffer goes. Worth its cost only after such a free.
void ReturnFreedMemory();

} // namespace Kalder::platform
