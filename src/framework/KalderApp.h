#pragma once
// The application shell. Its code is split by topic:
//   KalderApp.cpp         construction and Init (folders, backend, settings, window, display), the
//                         main loop's pacing (fixed steps, drawing when ahead, the loading thread,
//                         statistics), window events, settings, shutdown and run information
//   KalderAppAudio.cpp    sound effects, music and the volumes
//   KalderAppDialogs.cpp  open dialogs by id
// Beside it: InputRouter (events to widgets, focus, cursor) and DemoSession (demos played and
// recorded, screenshots, the frame log).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/AppOptions.h"
#include "framework/CrashReporter.h"
#include "framework/DemoSession.h"
#include "framework/InputRouter.h"
#include "framework/UpdateCheck.h"
#include "framework/WidgetHost.h"
#include "graphics/ImageRegistry.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/GameFolders.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"

namespace Kalder {

class DDInterface;
class Dialog;
class MemoryImage;
class MusicInterface;
class SoundManager;
class Widget;
class WidgetManager;

// The application shell: owns the backend (window, clock, sound output, desktop services), the
// display device, the widget manager, sound and music; runs the fixed-step main loop (one update
// every 10 ms, drawing only when ahead of schedule and something changed; on the wall clock it
// waits for input or the next update that changes something) and the resource-loading
// thread, keeps open dialogs by id and keeps the settings. Window events reach the widgets through
// its InputRouter; demos, screenshots and the frame log go through its DemoSession. The game
// derives from it.
class KalderApp : public WidgetHost, public ImageRegistry, private CrashRunInfo, private InputListener {
public:
    KalderApp();
    ~KalderApp() override;

    // Applies the command line; call before Init.
    void SetOptions(const AppOptions& options) { options_ = options; }
    const AppOptions& Options() const { return options_; }
    // Where the data is read and the player's files are kept (from Init on).
    const platform::GameFolders& Folders() const { return folders_; }

    // ---- the run
    // Finds the folders, makes the backend, reads the settings, opens the window and sound.
    virtual void Init();
    // Starts the loading thread and runs the loop until the application closes.
    void Start();
    // The same run in parts, for a host that calls the loop itself (a browser, once a frame):
    // BeginRun starts the loading; each RunFrame takes the events in, loads a slice of the
    // resources when there is no loading thread, runs the updates that are due and draws once,
    // and says false once the application has closed; EndRun finishes the run as Start does.
    void BeginRun();
    bool RunFrame();
    void EndRun();
    // Stops the music, writes the settings and closes; safe to call more than once.
    void Shutdown();
    // Keeps now what closing would keep (the settings, and the game's own) and runs on: for a host
    // that may end without a word, a browser page once hidden.
    virtual void KeepProgress() { SaveSettings(); }
    bool Closing() const override { return closing_; }
    // One pass of the loop: an update when one is due, else a draw and a sleep until the next.
    // True when the pass was an update.
    bool RunLoopStep();
    // One fixed update: music, the widgets' update pass, the demo's screenshots and frame log.
    virtual void FixedUpdate();
    // Redraws what changed and presents it, at most as often as the pacing allows; true when a
    // frame was presented.
    bool DrawFrame();
    void ShowFatalError(const std::string& text);
    // The exit code the program ends with: 0, or non-zero after a fatal error.
    int ExitCode() const { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }
    // Closes at the start of the next loop pass (for errors found where closing at once is unsafe).
    void RequestFatalShutdown() { fatalShutdownRequested_ = true; }
    // The resources of the loading thread are in (seen by the main thread at an update).
    bool Loaded() const { return loaded_; }
    double LoadingProgress() const;
    // Runs the resource loading on the calling thread instead of the loading thread; the next
    // update takes the resources in (tests that drive the updates themselves).
    void LoadResourcesHere();
    // The number of fixed updates run so far (the demo's time base).
    int64_t UpdateNumber() const { return updateNumber_; }
    platform::Clock& GetClock() { return *clock_; }

    // What the loop did, for the run's closing statistics.
    struct LoopStats {
        int sleepCount = 0, drawCount = 0, fixedUpdateCount = 0;
        int drawTime = 0, lastBlitTime = 0;
    };
    const LoopStats& Stats() const { return stats_; }

    // ---- input
    InputRouter& Input() { return input_; }
    const InputRouter& Input() const { return input_; }
    // Queues an input event as if the window had sent it (tests and demos).
    void QueueEvent(const platform::Event& e) { input_.Queue(e); }
    // Handles the queued events, then the periodic pointer check.
    void ProcessMessageQueue();
    // Takes the window's pending events (and due demo events) into the queue.
    void PumpMessages();
    void HideMainWindow();

    // ---- the screen
    WidgetManager* GetWidgetManager() const { return widgetManager_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Windowed() const { return windowed_; }
    void SetWindowed(bool windowed);
    // The desktop refused the windowed mode; full screen is all there is.
    bool WindowedUnavailable() const { return windowedUnavailable_; }
    // The desktop refused the windowed mode (tests say so without a desktop).
    void MarkWindowedUnavailable() { windowedUnavailable_ = true; }
    void SetVideoOnly(bool videoOnly);
    const std::string& ProductVersion() const { return productVersion_; }

    // ---- sound (KalderAppAudio.cpp)
    void PlaySound(int id, int pan);
    void PlaySound(int id);
    double GetMasterVolume();
    double GetMusicVolume() const { return musicVolume_; }
    double GetSfxVolume() const { return sfxVolume_; }
    bool IsMuted() const { return muteCount_ > 0; }
    void SetMasterVolume(double v);
    void SetMusicVolume(double v);
    void SetSfxVolume(double v);
    void Mute();
    void Unmute();
    // Null before Init (and without sound, each still answers: it only plays nothing).
    MusicInterface* Music() const { return musicInterface_; }
    SoundManager* Sounds() const { return soundManager_; }
    // Puts other sound and music in (tests that listen to the cues); takes ownership.
    void ReplaceAudio(SoundManager* sounds, MusicInterface* music);

    // ---- dialogs (KalderAppDialogs.cpp)
    virtual Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode);
    Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                       const std::string& footer, int buttonMode);
    Dialog* FindDialog(int id);
    void AddDialog(int id, Dialog* dialog);
    bool CloseDialog(int id);
    int DialogCount() const { return int(dialogs_.size()); }
    const std::map<int, Dialog*>& Dialogs() const { return dialogs_; }
    // Deletes the widget after the current loop pass (a widget may ask for its own deletion).
    void DeferDelete(Widget* widget);
    void DeleteDeferred();

    // ---- web pages and the update check
    bool OpenWebPage(const std::string& url, bool closeAfter);
    virtual void WebPageFailed();
    void WebPageOpened();
    UpdateCheck* GetUpdateCheck() const { return updateCheck_.get(); }

    // ---- settings
    virtual void SaveSettings();
    virtual void LoadSettings();

    std::string DescribeRunInfo() override;

    // WidgetHost
    void SetCursorKind(int kind) override { input_.SetCursorKind(kind); }
    void CopyToClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    uint32_t TickCount() override { return clock_->Now(); }
    DDInterface* DisplayDevice() override { return displayDevice_.get(); }
    void RequestClose() override { Shutdown(); }

    // ImageRegistry: every live memory image, so caches can be purged when the display changes.
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;

protected:
    // The player closed the window; the game may first have something to say.
    virtual void CloseWindow() { Shutdown(); }
    // The main loop has ended, before anything is torn down.
    virtual void LoopEnded() {}
    // The game's identity, set by its constructor: the name the settings and the run information
    // use, the window's title and the settings' key.
    void SetProduct(const std::string& name, const std::string& title, const std::string& registryKey);
    void SetScreenSize(int width, int height);

    // On the loading thread, between Start and the first update that sees it done: every
    // LoadResourceStep in turn.
    virtual void LoadResources();
    // Loads the next piece of the resources and counts it for LoadingProgress; false when nothing
    // is left. Without threads the loop calls it in slices between frames.
    virtual bool LoadResourceStep() { return false; }
    void SetLoadTotal(int total) { loadTotal_ = total; }
    void CountLoaded(int count = 1) { loadCount_ += count; }
    // The application lost the keyboard (or was minimised); the widgets were told.
    virtual void AppLostFocus();

    // The settings of the registry key, for the game's own values beside the framework's. Reads
    // give nothing without a key or a value; writes are kept until SaveSettings writes the file.
    std::optional<uint32_t> RegistryReadDword(const std::string& name);
    void RegistryWriteDword(const std::string& name, uint32_t value);
    std::optional<std::string> RegistryReadString(const std::string& name);
    void RegistryWriteString(const std::string& name, const std::string& value);
    // Loads the settings file if not yet loaded; false without a key.
    bool OpenSettings();
    bool WriteSettingsFile();

    // A clock of the application's own; the loop's time starts over at its present time.
    void SetClock(std::unique_ptr<platform::Clock> clock);
    // Makes the widget manager (Init does; tests of the loop without a window call it themselves).
    void CreateWidgetManager();
    // A window of the caller's own in place of the backend's, for input and waiting only (tests
    // of the loop; it is not opened).
    void UseWindow(std::unique_ptr<platform::Window> window);
    // The loading counts as done, as an update finds it after the loading thread (tests).
    void MarkLoaded() { loadingDone_ = loaded_ = true; }

private:
    // CrashRunInfo
    bool CanShowReportWindow() const override { return system_ && system_->HasDisplay(); }
    // InputListener
    void CloseRequested() override { CloseWindow(); }
    void MinimizedChanged(bool minimized) override;
    void FocusChanged(bool hasFocus) override;
    void ActivationChanged(bool active) override;

    // The run's folders; an earlier version's player folder is put in today's shape.
    void PrepareFolders();
    static bool StatsAskedByEnvironment();
    void CreateMainWindow();
    void PresentScreen();
    void PurgeImageCaches();
    // A window or demo event on its way into the queue; the fullscreen key is handled here.
    void AdmitEvent(const platform::Event& e);
    void CheckWebPage();
    // The loading is over: its time for the statistics, and the flag the next update sees.
    void FinishLoading();
    // Without a loading thread: LoadResourceStep for up to `budgetMs`, or to the end on virtual time.
    void StepLoading(int budgetMs);
    void PrintLoopStats(int loops, uint32_t startTime);
    // How many updates may run before one changes what is shown or heard: the widgets' word, a
    // fade, a pad's repeat, a demo's next event.
    int UpdatesBeforeChange();
    // Sleeps `ms` unless input comes first.
    void WaitForInput(int ms);
    // KalderAppAudio.cpp
    void CreateAudio();
    void UpdateMusic();
    bool MusicFading() const;
    void StopAllMusic();
    void DestroyAudio();
    // Renders that found a song's ring short; -1 without a sound device.
    long long AudioUnderruns();
    // KalderAppDialogs.cpp
    void DestroyDialogs();

    AppOptions options_;
    platform::GameFolders folders_;
    // The loop's statistics are written at the end only when asked for (--stats, ORRIN_STATS=1).
    bool statsWanted_ = false;
    std::unique_ptr<platform::Clock> clock_;
    // The backend's parts, from Init on (the window is mainWindow_).
    std::unique_ptr<platform::AudioOutput> audioOutput_;
    std::unique_ptr<platform::SystemServices> system_;

    // Identity
    std::string productName_ = "Product";
    std::string productVersion_;
    std::string title_ = "KalderApp";
    std::string registryKey_;
    uint32_t primaryThreadId_ = 0;
    uint32_t timeLoaded_ = 0;

    // The screen
    WidgetManager* widgetManager_ = nullptr;
    std::unique_ptr<platform::Window> mainWindow_;
    std::unique_ptr<DDInterface> displayDevice_;
    std::set<MemoryImage*> registeredImages_;
    int width_ = 640, height_ = 480;
    bool windowed_ = true;
    bool windowedUnavailable_ = false;
    bool fullScreenUnavailable_ = false;
    bool videoOnly_ = false;

    // Input, demos
    InputRouter input_{*this};
    DemoSession demo_;
    uint32_t lastTimerCheck_ = 0;
    bool windowPolled_ = false;
    uint32_t lastWindowPoll_ = 0;

    // The loop and the loading thread
    bool closing_ = false;
    bool running_ = false;
    bool fatalShutdownRequested_ = false;
    int exitCode_ = 0;
    int64_t updateNumber_ = 0;
    int consecutiveUpdates_ = 0;
    int updateInterval_ = 10;
    uint32_t lastUpdateTime_ = 0;
    uint32_t lastPresentTime_ = 0, nextPresentAllowed_ = 0;
    // A still screen's wait for input or the next change is cut short after this (a change no one
    // announced is then shown this late at most).
    static constexpr int kLongestWaitMs = 100;
    LoopStats stats_;
#if !ORRIN_NO_THREADS
    std::thread loadingThread_;
#endif
    int loops_ = 0;
    uint32_t runStartTime_ = 0;
    bool loadingStarted_ = false;
    std::atomic<bool> loadingDone_{false};
    bool loaded_ = false;
    std::atomic<int> loadTotal_{0}, loadCount_{0};
    std::vector<Widget*> deferredDeletes_;

    // Sound; owned, deleted by DestroyAudio (their types are complete only in the audio part).
    MusicInterface* musicInterface_ = nullptr;
    SoundManager* soundManager_ = nullptr;
    double musicVolume_ = 0.85, sfxVolume_ = 0.85;
    int muteCount_ = 0;

    // Dialogs, web pages, settings
    std::map<int, Dialog*> dialogs_;
    std::unique_ptr<UpdateCheck> updateCheck_;
    bool webPagePending_ = false;
    bool webPageCloseAfter_ = false;
    uint32_t webPageRequested_ = 0;
    std::unique_ptr<platform::SettingsStore> settings_;
};

} // namespace Kalder
