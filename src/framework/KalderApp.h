#pragma once
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/AppOptions.h"
#include "framework/CrashReporter.h"
#include "framework/Demo.h"
#include "framework/UpdateCheck.h"
#include "framework/WidgetHost.h"
#include "graphics/ImageRegistry.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"

namespace Kalder {

class DDInterface;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class SoundManager;
class Widget;
class WidgetManager;

// The application shell: owns the window, the display device, the widget manager, sound and music;
// runs the fixed-step main loop (one update every 10 ms, drawing only when ahead of schedule and
// something changed), turns window events into widget input, keeps open dialogs by id, runs the
// resource-loading thread and keeps the settings. The game derives from it.
class KalderApp : public WidgetHost, public ImageRegistry, private CrashRunInfo {
public:
    KalderApp();
    ~KalderApp() override;

    // Applies the command line; call before Init.
    void SetOptions(const AppOptions& options) { options_ = options; }
    const AppOptions& Options() const { return options_; }

    virtual void RunLoopStep();
    virtual void FixedUpdate();
    virtual bool DrawFrame();
    virtual void CreateMainWindow();
    virtual void ApplyCursor();
    virtual void PresentScreen();
    virtual void PurgeImageCaches();
    virtual void LoadResources();
    virtual void ResourcesLoaded();
    virtual void ShowFatalError(const std::string& text);
    virtual void DeferDelete(Widget* widget);
    virtual void WebPageFailed();
    virtual void WebPageOpened();
    virtual bool OpenWebPage(const std::string& url, bool closeAfter);
    virtual std::string ReadProductVersion();
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual void HideMainWindow();
    std::string DescribeRunInfo() override;
    virtual void Shutdown();
    virtual void Start();
    virtual void Init();
    virtual void PlaySound(int id, int pan);
    virtual void PlaySound(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double v);
    virtual void SetMusicVolume(double v);
    virtual void SetSfxVolume(double v);
    virtual void Mute();
    virtual void Unmute();
    virtual double LoadingProgress();
    virtual void SetWindowed(bool windowed);
    virtual void SetVideoOnly(bool videoOnly);
    virtual Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode);
    virtual Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual Dialog* FindDialog(int id);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual bool CloseDialog(int id);
    virtual int DialogCount();
    virtual void ModalDialogOpened();
    virtual void ModalDialogClosed();
    virtual void AppGotFocus();
    virtual void AppLostFocus();

    // WidgetHost
    void SetCursorKind(int kind) override;
    void CopyToClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    uint32_t TickCount() override;
    DDInterface* DisplayDevice() override { return displayDevice.get(); }
    void RequestClose() override { Shutdown(); }
    platform::Clock& GetClock() { return *clock_; }
    // The number of fixed updates run so far (the demo's time base).
    int64_t UpdateNumber() const { return updateNumber_; }
    // Queues an input event as if the window had sent it (tests and demos).
    void QueueEvent(const platform::Event& e) { messageQueue.push_back(e); }
    // Handles the queued events, then the periodic pointer check.
    void ProcessMessageQueue();
    // Takes the window's pending events (and due demo events) into the queue.
    void PumpMessages();

    // The exit code the program ends with: 0, or non-zero after a fatal error.
    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }

    // ImageRegistry: every live memory image, so caches can be purged when the display changes.
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;

    // Fields, as the rest of the framework and the game use them.
    WidgetManager* widgetManager = nullptr;
    std::unique_ptr<UpdateCheck> updateCheck;
    std::map<int, Dialog*> dialogs;
    uint32_t primaryThreadId = 0;
    bool windowHidden = false;
    bool closing = false;
    int width = 640, height = 480;
    bool windowed = true;
    bool windowedUnavailable = false;
    bool fullScreenUnavailable = false;
    uint32_t timeLoaded = 0;
    std::unique_ptr<platform::Window> mainWindow;
    std::deque<platform::Event> messageQueue;
    std::unique_ptr<DDInterface> displayDevice;
    bool videoOnly = false;
    // Owned; deleted by DestroyAudio (their types are complete only in the audio part).
    MusicInterface* musicInterface = nullptr;
    SoundManager* soundManager = nullptr;
    std::string productName = "Product";
    std::string productVersion;
    std::string title = "KalderApp";
    std::string registryKey;
    Image* customCursorImages[4] = {};
    double musicVolume = 0.85, sfxVolume = 0.85;
    int muteCount = 0;
    std::set<MemoryImage*> registeredImages;
    int consecutiveUpdates = 0;
    int updateInterval = 10;
    uint32_t lastUpdateTime = 0;
    int sleepCount = 0, drawCount = 0, fixedUpdateCount = 0;
    int drawTime = 0;
    uint32_t lastPresentTime = 0, nextPresentAllowed = 0;
    int lastBlitTime = 0;
    int cursorKind = 0;
    std::vector<Widget*> deferredDeletes;
    bool mouseInWindow = false;
    bool running = false;
    bool active = true;
    bool minimized = false;
    bool focusState = true;
    bool loadingStarted = false;
    std::atomic<bool> loadingDone{false};
    bool loaded = false;
    bool cursorShown = true;
    bool customCursors = false;
    std::atomic<int> loadTotal{0}, loadCount{0};
    bool fatalShutdownRequested = false;

protected:
    // The settings of registryKey, for the game's own values beside the framework's. Reads give
    // nothing without a key or a value; writes are kept until SaveSettings writes the file.
    std::optional<uint32_t> RegistryReadDword(const std::string& name);
    void RegistryWriteDword(const std::string& name, uint32_t value);
    std::optional<std::string> RegistryReadString(const std::string& name);
    void RegistryWriteString(const std::string& name, const std::string& value);
    // Loads the settings file if not yet loaded; false without a key.
    bool OpenSettings();
    bool WriteSettingsFile();

    void SetClock(std::unique_ptr<platform::Clock> clock) { clock_ = std::move(clock); }

private:
    // CrashRunInfo
    bool CanShowReportWindow() const override { return system_ && system_->HasDisplay(); }

    // KalderAppAudio.cpp
    void CreateAudio();
    void UpdateMusic();
    void StopAllMusic();
    void DestroyAudio();
    // KalderAppDialogs.cpp
    void DestroyDialogs();

    void HandleEvent(const platform::Event& e);
    void RefreshFocus();
    void CheckPointer();
    void TakeScreenshots();
    void LogFrame();
    void DeleteDeferred();

    AppOptions options_;
    std::unique_ptr<platform::Clock> clock_;
    std::thread loadingThread_;
    int64_t updateNumber_ = 0;
    uint32_t lastTimerCheck_ = 0;
    int buttonsHeld_ = 0;
    int exitCode_ = 0;
    std::vector<DemoEvent> demo_;
    size_t demoNext_ = 0;
    DemoRecorder recorder_;
    size_t nextScreenshot_ = 0;
    std::FILE* frameLog_ = nullptr;
    bool webPagePending_ = false;
    bool webPageCloseAfter_ = false;
    uint32_t webPageRequested_ = 0;
    std::unique_ptr<platform::SettingsStore> settings_;
    // The backend's services, from Init on.
    std::unique_ptr<platform::AudioOutput> audioOutput_;
    std::unique_ptr<platform::SystemServices> system_;
};

} // namespace Kalder
