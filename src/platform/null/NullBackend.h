#pragma once
#include <memory>

#include "platform/Backend.h"

namespace Kalder::platform {

// The backend of headless runs: no display (frames are accepted and dropped, no events arrive from
// the system), no sound, no clipboard, no web browser, and time that passes only when the loop
// sleeps. It needs nothing but the C++ library.
std::unique_ptr<Window> CreateNullWindow();
std::unique_ptr<AudioOutput> CreateNullAudioOutput();
std::unique_ptr<SystemServices> CreateNullSystem();

} // namespace Kalder::platform
