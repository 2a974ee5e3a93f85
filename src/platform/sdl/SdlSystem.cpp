#include <SDL.h>

#include <cstdio>

#include "platform/sdl/SdlBackend.h"

namespace Kalder::platform {
namespace {

// Appends to a fixed buffer without the heap, for the crash report.
struct Out {
    char* buffer;
    size_t capacity;
    size_t length = 0;
    Out(char* b, size_t c) : buffer(b), capacity(c) { buffer[0] = '\0'; }
    void Add(const char* s) {
        while (s && *s && length + 1 < capacity) buffer[length++] = *s++;
        buffer[length] = '\0';
    }
    void Number(unsigned v) {
        char digits[12];
        int n = 0;
        do digits[n++] = char('0' + v % 10);
        while ((v /= 10) != 0);
        while (n > 0) {
            char one[2] = {digits[--n], '\0'};
            Add(one);
        }
    }
};

class SdlSystem final : public SystemServices {
public:
    void ShowMessageBox(const std::string& title, const std::string& text, bool error) override {
        if (SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                     text.c_str(), nullptr) == 0)
            return;
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }

    std::string GetClipboardText() override {
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
        char* text = SDL_GetClipboardText();
        if (!text) return {};
        std::string result(text);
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
        SDL_SetThreadPriority(above ? SDL_THREAD_PRIORITY_HIGH : SDL_THREAD_PRIORITY_NORMAL);
    }

    bool HasDisplay() const override { return true; }
};

} // namespace

std::unique_ptr<SystemServices> CreateSdlSystem() { return std::make_unique<SdlSystem>(); }

const char* SdlCrashLibraryText() {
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
