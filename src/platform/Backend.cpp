/*
 * Builds a Backend by name from one platform's window, clock, audio output and system services.
 * Which names exist depends on the build flags: "sdl" and "web" only when compiled in, "null"
 * always. The sdl backend uses a real clock and the web backend a browser clock. The null backend
 * uses a virtual clock, so its time advances only by sleeping.
 */
#include "platform/Backend.h"

#include "platform/null/NullBackend.h"
#if ORRIN_WITH_SDL
#include "platform/sdl/SdlBackend.h"
#endif
#if ORRIN_WITH_WEB
#include "platform/web/WebBackend.h"
#endif

namespace Kalder::platform {

std::unique_ptr<Backend> CreateBackend(const std::string& name, int scale) {
    auto backend = std::make_unique<Backend>();
#if ORRIN_WITH_SDL
    if (name == "sdl") {
        backend->window = CreateSdlWindow(scale);
        backend->clock = std::make_unique<RealClock>();
        backend->audio = CreateSdlAudioOutput();
        backend->system = CreateSdlSystem();
        return backend;
    }
#endif
#if ORRIN_WITH_WEB
    if (name == "web") {
        backend->window = CreateWebWindow();
        backend->clock = std::make_unique<BrowserClock>();
        backend->audio = CreateWebAudioOutput();
        backend->system = CreateWebSystem();
        return backend;
    }
#endif
    if (name == "null") {
        backend->window = CreateNullWindow();
        backend->clock = std::make_unique<VirtualClock>();
        // A test may still capture a headless run's sound through an SDL driver it names.
#if ORRIN_WITH_SDL
        backend->audio = SdlAudioDriverRequested() ? CreateSdlAudioOutput() : CreateNullAudioOutput();
#else
        // Without SDL a headless run has no way to capture sound, so its audio output is always
        // the null one.
        backend->audio = CreateNullAudioOutput();
#endif
        backend->system = CreateNullSystem();
        return backend;
    }
    (void)scale;
    // Reached for any name this build lacks, for example "sdl" in a build without SDL, and for an
    // empty name.
    return nullptr;
}

// Fixed at compile time; the name is not checked against what CreateBackend accepts at run time.
const char* WindowBackendName() {
#if ORRIN_WITH_WEB
    return "web";
#else
    return "sdl";
#endif
}

// A build without SDL names no libraries, so the report gets an empty text.
const char* CrashLibraryText() {
#if ORRIN_WITH_SDL
    return SdlCrashLibraryText();
#else
    return "";
#endif
}

} // namespace Kalder::platform
