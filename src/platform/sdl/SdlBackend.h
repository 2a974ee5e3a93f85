#pragma once
#include <memory>

#include "platform/Backend.h"

namespace Kalder::platform {

// The SDL desktop's parts. Only files in this folder include SDL's headers.
// `scale` 0 picks the largest whole enlargement that fits the desktop.
std::unique_ptr<Window> CreateSdlWindow(int scale);
// The default sound output, 16-bit stereo at kAudioDeviceRate, pulled on SDL's audio thread.
std::unique_ptr<AudioOutput> CreateSdlAudioOutput();
std::unique_ptr<SystemServices> CreateSdlSystem();

// True when the environment names an SDL audio driver (SDL_AUDIODRIVER), which a headless run
// honours so that a test can capture the output with the "disk" driver.
bool SdlAudioDriverRequested();

// "SDL Ver: ..." and the running video and audio drivers, for a crash report. Safe in a signal
// handler.
const char* SdlCrashLibraryText();

} // namespace Kalder::platform
