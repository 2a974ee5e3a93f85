#pragma once
// Everything the game needs from the desktop, chosen once by a backend name:
//   Backend.h/.cpp       the interfaces beside Window and Clock, and the factory
//   null/                no display, no sound, virtual time (the headless runs); needs no SDL
//   sdl/                 the SDL desktop: window, input, sound device, message boxes, clipboard
//   web/                 a page in a browser (the emscripten build): canvas, input, WebAudio
#include <memory>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace Kalder::platform {

// The desktop's small services beside the window.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    // A message box; without a display the text goes to standard error.
    virtual void ShowMessageBox(const std::string& title, const std::string& text, bool error) = 0;
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Asks the desktop to open a web page; true when the request was accepted.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Raises or restores the calling thread's priority; a refusal is ignored.
    virtual void SetThreadAboveNormal(bool above) = 0;
    // Whether a person can look at a window (a crash report is then shown in one).
    virtual bool HasDisplay() const = 0;
};

// Where the sound goes.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the output and starts pulling from `source`, which must outlive the device. Null when
    // there is none: `error` then says why in one line, or stays empty when the backend plays no
    // sound by design.
    virtual std::unique_ptr<AudioDevice> Open(AudioSource& source, std::string& error) = 0;
};

// One backend's parts; the application takes them over.
struct Backend {
    std::unique_ptr<Window> window;   // not yet open
    std::unique_ptr<Clock> clock;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<SystemServices> system;
};

// "sdl", "web" or "null", never a silent fallback: null for a name this build does not have.
// `scale` is the window's enlargement, 0 to choose from the desktop.
std::unique_ptr<Backend> CreateBackend(const std::string& name, int scale = 0);

// The backend a player's run uses in this build: "web" in the browser build, else "sdl".
const char* WindowBackendName();

// Lines naming the libraries this build runs on, for a crash report ("SDL Ver: ..."), each ended
// by "\r\n"; empty when there are none. Safe in a signal handler.
const char* CrashLibraryText();

} // namespace Kalder::platform
