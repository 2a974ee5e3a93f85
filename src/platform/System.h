#pragma once
#include <cstdint>
#include <string>

namespace Kalder::platform {

// Small operating-system services the framework needs, each a plain function. The desktop's
// (message boxes, clipboard, web pages) come with the backend (platform/Backend.h).

// A line for the developer: standard error.
void DebugOutput(const std::string& text);

uint32_t CurrentThreadId();
// Names the calling thread for tools that list a process's threads (at most 15 characters).
void NameCurrentThread(const char* name);

// The folder holding the running executable, without a trailing separator.
std::string ExecutableDir();
std::string ExecutablePath();

// Hands memory the allocator keeps after large frees back to the system, so resident memory falls
// when a big buffer goes. Worth its cost only after such a free.
void ReturnFreedMemory();

} // namespace Kalder::platform
