/*
 * Implements the headless backend's window, sound output and system services, each a private class
 * handed out by one factory function. The window only remembers that it was opened; frames are
 * accepted and dropped, no events arrive and it never reports being minimized. Opening sound
 * yields no device, and message boxes go to standard error. Thread priority is the only service
 * that touches the system.
 */
#include "platform/null/NullBackend.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace Kalder::platform {
namespace {

class NullWindow final : public Window {
public:
    bool Open(const std::string&, int, int, bool) override {
        open_ = true;
        return true;
    }
    bool IsOpen() const override { return open_; }
    void SetTitle(const std::string&) override {}
    PixelFormat Format() const override { return PixelFormat(); }
    // Presenting succeeds once Open has been called; before that it reports the display as lost.
    bool Present(const void*, int, const std::vector<FrameRect>&) override { return open_; }
    void PollEvents(std::vector<Event>&) override {}
    void CaptureMouse(bool) override {}
    // Scripted input counts as being inside the window.
    bool PointerInside() const override { return true; }
    void SetCursor(SystemCursor) override {}
    void ShowCursor(bool) override {}
    void Minimize() override {}
    void ShowAndRaise() override {}
    bool IsMinimized() const override { return false; }

private:
    bool open_ = false;
};

class NullAudioOutput final : public AudioOutput {
public:
    std::unique_ptr<AudioDevice> Open(AudioSource&, std::string& error) override {
        // Never yields a device; the error is cleared, so it carries no text from an earlier call.
        error.clear();
        return nullptr;
    }
};

class NullSystem final : public SystemServices {
public:
    void ShowMessageBox(const std::string& title, const std::string& text, bool) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    // Nothing is pasted into a headless run, so a replay never depends on the desktop's clipboard.
    std::string GetClipboardText() override { return {}; }
    void SetClipboardText(const std::string&) override {}
    // Nobody is there to look at the page.
    bool OpenUrl(const std::string&) override { return false; }
    void SetThreadAboveNormal(bool above) override {
#if defined(SYS_gettid)
        // Works on the calling thread through its kernel thread id; lowering the nice value to -10
        // can fail without privilege, and the result is not checked.
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), above ? -10 : 0);
#else
        (void)above;
#endif
    }
    bool HasDisplay() const override { return false; }
};

} // namespace

std::unique_ptr<Window> CreateNullWindow() { return std::make_unique<NullWindow>(); }
std::unique_ptr<AudioOutput> CreateNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }
std::unique_ptr<SystemServices> CreateNullSystem() { return std::make_unique<NullSystem>(); }

} // namespace Kalder::platform
