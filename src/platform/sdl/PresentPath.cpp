/*
 * Helpers for choosing how frames are presented: parsing the player's setting regardless of case,
 * spotting a CPU rasteriser in a GL renderer name, and looking in /dev/dri for a render node.
 */
#include "platform/sdl/PresentPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Kalder::platform {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
} // namespace

std::optional<PresentPath> PresentPathFromSetting(const char* value) {
    if (!value) return std::nullopt;
    const std::string v = Lower(value);
    if (v == "surface") return PresentPath::Surface;
    if (v == "renderer") return PresentPath::Renderer;
    return std::nullopt;
}

bool IsSoftwareGl(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    // Matched as lower-case substrings, so a name such as "LLVMPIPE (...)" counts too.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

bool HasGpuRenderNode() {
    std::error_code ec;
    // A missing or unreadable /dev/dri sets ec and ends the loop at once, giving false instead of
    // throwing.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

} // namespace Kalder::platform
