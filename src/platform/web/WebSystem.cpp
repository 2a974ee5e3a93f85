#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"

namespace Kalder::platform {

namespace {

EM_JS(int, OpenPage, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});

EM_JS(void, ShowAlert, (const char* title, const char* text), {
    window.alert(UTF8ToString(title) + '\n\n' + UTF8ToString(text));
});

// The page's services: message boxes are the browser's alerts, the clipboard is the game's own
// (the browser's is asynchronous and asks the player), web pages open in a new tab.
class WebSystem final : public SystemServices {
public:
    void ShowMessageBox(const std::string& title, const std::string& text, bool error) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        if (error) ShowAlert(title.c_str(), text.c_str());
    }
    std::string GetClipboardText() override { return clipboard_; }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    // The game's own files (the manual) are in the data folder, the page's folder on the server.
    bool OpenUrl(const std::string& url) override {
        const std::string local = "file:///";
        const std::string target = url.compare(0, local.size(), local) == 0 ? url.substr(local.size()) : url;
        return OpenPage(target.c_str()) != 0;
    }
    void SetThreadAboveNormal(bool) override {}
    // There is no crash report window in a page: a fault ends in the browser's console.
    bool HasDisplay() const override { return false; }

private:
    std::string clipboard_;
};

// The game has ended (Quit): the page says how to play again instead of showing a still frame.
EM_JS(void, ShowEnded, (), {
    const line = document.getElementById('status');
    if (!line) return;
    line.textContent = 'Thanks for playing! Reload the page to play again.';
    line.style.display = "";
});

std::function<bool()> gFrame;
std::function<std::string()> gProbe;
std::function<void()> gHidden;

void PageHidden() {
    if (gHidden) gHidden();
    StoreBeforeLeaving();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) PageHidden();
    return false;
}

// A page being left is not always hidden first (a reload of a page in view).
const char* OnLeaving(int, const void*, void*) {
    PageHidden();
    return nullptr;  // no question to the player
}
std::string gProbeText;

void CallFrame() {
    if (gFrame && !gFrame()) {
        emscripten_cancel_main_loop();
        gFrame = nullptr;
        ShowEnded();
    }
}

} // namespace

std::unique_ptr<SystemServices> CreateWebSystem() { return std::make_unique<WebSystem>(); }

BrowserClock::BrowserClock() : start_(emscripten_get_now()) {}

uint32_t BrowserClock::Now() { return uint32_t(int64_t(emscripten_get_now() - start_)); }

void WhenPageHidden(std::function<void()> hidden) {
    gHidden = std::move(hidden);
    emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnLeaving);
}

void SetPageProbe(std::function<std::string()> probe) { gProbe = std::move(probe); }

void RunEveryFrame(std::function<bool()> frame) {
    gFrame = std::move(frame);
    emscripten_set_main_loop(CallFrame, 0, 0);
}

} // namespace Kalder::platform

extern "C" EMSCRIPTEN_KEEPALIVE const char* orrin_probe() {
    using namespace Kalder::platform;
    gProbeText = gProbe ? gProbe() : std::string("{}");
    return gProbeText.c_str();
}
