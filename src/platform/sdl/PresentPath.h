#pragma once
#include <optional>
#include <string>

namespace Kalder::platform {

// How frames reach the window. The accelerated renderer pays for a whole GL stack, which only a
// real GPU repays; on software GL (or none) the window's own surface, given just the changed
// rectangles, is cheaper in memory, start-up time and CPU alike.
enum class PresentPath { Surface, Renderer };

// The player's choice from ORRIN_PRESENT: "surface" or "renderer"; nothing for "auto", unset or
// anything else (which is then measured).
std::optional<PresentPath> PresentPathFromSetting(const char* value);
// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareGl(const std::string& glRenderer);
// Whether the system has a GPU render node at all; without one GL can only run in software.
bool HasGpuRenderNode();

} // namespace Kalder::platform
