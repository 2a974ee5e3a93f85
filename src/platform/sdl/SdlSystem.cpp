/*
 * Desktop system services on SDL: message boxes with a standard-error fallback, the clipboard,
 * opening web pages and thread priority, plus a crash-report text naming the SDL version and
 * running drivers. The clipboard calls check that SDL's video subsystem was started. The crash
 * text is built in a fixed static buffer.
 */
#include <SDL.h>

#include <cstdio>

#include "platform/FixedText.h"
#include "platform/sdl/SdlBackend.h"

namespace Kalder::platform {
namespace {

using Out = FixedText;

class SdlSystem final : public SystemServices {
public:
    void ShowMessageBox(const std::string& title, const std::string& text, bool error) override {
        // SDL returns 0 when the box was shown; otherwise the text goes to standard error instead.
        if (SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                     text.c_str(), nullptr) == 0)
            return;
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }

    std::string GetClipboardText() override {
        // Clipboard access needs the video subsystem; before it starts, or with nothing on the
        // clipboard, the result is empty.
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
        char* text = SDL_GetClipboardText();
        if (!text) return {};
        std::string result(text);
        // The text was allocated by SDL, so it goes back through SDL_free after being copied.
        SDL_free(text);
        return result;
    }

    void SetClipboardText(const std::string& text) override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
    }

    bool OpenUrl(const std::string& url) override {
#if SDL_VERSION_ATLEAST(2, 0, 14)
        return SDL_OpenURL(url.c_str()) == 0;
#else
        (void)url;
        return false;
#endif
    }

    void SetThreadAboveNormal(bool above) override {
        // Changes only the calling thread's priority.
        SDL_SetThreadPriority(above ? SDL_THREAD_PRIORITY_HIGH : SDL_THREAD_PRIORITY_NORMAL);
    }

    bool HasDisplay() const override { return true; }
};

} // namespace

std::unique_ptr<SystemServices> CreateSdlSystem() { return std::make_unique<SdlSystem>(); }

const char* SdlCrashLibraryText() {
    // Static so the returned pointer outlives the call; every call rebuilds the text in place.
    static char text[512];
    Out out(text, sizeof text);
    SDL_version v;
    SDL_GetVersion(&v);
    out.Add("SDL Ver: ");
    out.Number(v.major);
    out.Add(".");
    out.Number(v.minor);
    out.Add(".");
    out.Number(v.patch);
    out.Add("\r\n");
    // Both are plain reads of SDL's state; null when the subsystem is not running.
    if (const char* video = SDL_GetCurrentVideoDriver()) {
        out.Add("Video Driver: ");
        out.Add(video);
        out.Add("\r\n");
    }
    if (const char* audio = SDL_GetCurrentAudioDriver()) {
        out.Add("Audio Driver: ");
        out.Add(audio);
        out.Add("\r\n");
    }
    return text;
}

} // namespace Kalder::platform
