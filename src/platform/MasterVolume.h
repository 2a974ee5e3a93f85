#pragma once

namespace Kalder::platform {

// The speaker volume of the system mixer: the "Master" control of ALSA's default card, 0..1.
// Each call opens and closes the mixer. Where there is none, the volume reads as 1.0 and writes
// are ignored.
double GetSystemMasterVolume();
void SetSystemMasterVolume(double volume);

} // namespace Kalder::platform
