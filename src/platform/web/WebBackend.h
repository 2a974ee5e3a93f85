#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace Kalder::platform {

// The browser's parts, on emscripten's HTML5 API. Only files in this folder include emscripten's
// headers. The page (web/shell.html) holds one canvas, #canvas, of the logical size.

// The canvas, scaled to the page by whole factors where it fits (pixelated), and the mouse, touch
// and keyboard input on it.
std::unique_ptr<Window> CreateWebWindow();
// WebAudio at kAudioDeviceRate where the browser allows it; silent until the first click or key.
std::unique_ptr<AudioOutput> CreateWebAudioOutput();
std::unique_ptr<SystemServices> CreateWebSystem();

// The browser's millisecond clock. Nothing may block the page, so Sleep returns at once: the
// browser paces the loop by calling it once a frame.
class BrowserClock final : public Clock {
public:
    BrowserClock();
    uint32_t Now() override;
    void Sleep(int) override {}
    bool IsVirtual() const override { return false; }

private:
    double start_;
};

// What the page's Module.orrinProbe() returns (a JSON text), for a test driving the page.
void SetPageProbe(std::function<std::string()> probe);

// Calls `hidden` whenever the page is hidden: another tab, a minimised browser, or the page being
// closed or reloaded, after which it may never run again.
void WhenPageHidden(std::function<void()> hidden);

// Calls `frame` at every animation frame of the page until it returns false. Returns at once.
void RunEveryFrame(std::function<bool()> frame);

} // namespace Kalder::platform
