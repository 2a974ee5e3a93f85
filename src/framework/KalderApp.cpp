/*
 * Runs the game's application. Init prepares the folders, takes the clock, window, audio and
 * system services from the chosen backend, loads the settings, opens the demo, and creates the
 * widget manager, window and audio; the product, screen size and options must be set before it.
 * Start, or BeginRun, RunFrame and EndRun for a caller that drives frames itself, loops over
 * admitting window and demo events into the InputRouter, handling them, and RunLoopStep, which
 * runs fixed updates every updateInterval_ and draws when none is due. Loading runs on its own
 * thread, or in time slices in builds without threads. closing_ ends every loop, and Shutdown sets
 * it once.
 */
#include "framework/KalderApp.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>

#include "fonts/FontErrorHook.h"
#include "framework/Random.h"
#include "framework/Version.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/MemoryImage.h"
#include "platform/CrashHandler.h"
#include "platform/GameFolders.h"
#include "platform/OldPlayerFolder.h"
#include "platform/System.h"

namespace Kalder {

namespace {
// Without a loading thread, the share of a frame the loading may take, in milliseconds.
[[maybe_unused]] constexpr int kLoadingSliceMs = 12;
} // namespace

using platform::Event;
using platform::EventType;

// ---------------------------------------------------------------- construction and Init

KalderApp::KalderApp() : clock_(std::make_unique<platform::RealClock>()) {
    // The crash reporter can describe this run through DescribeRunInfo from the start; Init
    // registers it again.
    CrashReporter::SetRunInfo(this);
    primaryThreadId_ = platform::CurrentThreadId();
    timeLoaded_ = clock_->Now();
    lastPresentTime_ = nextPresentAllowed_ = timeLoaded_;
    productVersion_ = GameVersion();
    updateCheck_ = std::make_unique<UpdateCheck>();
    SetImageRegistry(this);
}

// The teardown order matters. The loading thread is joined before audio and widgets go, since it
// runs LoadResources on this object, and the router is detached before the widget manager is
// deleted.
KalderApp::~KalderApp() {
    Shutdown();
    DestroyDialogs();
    DeleteDeferred();
#if !ORRIN_NO_THREADS
    if (loadingThread_.joinable()) loadingThread_.join();
#endif
    DestroyAudio();
    input_.Attach(nullptr, nullptr);
    delete widgetManager_;
    widgetManager_ = nullptr;
    displayDevice_.reset();
    mainWindow_.reset();
    demo_.Close();
    // The image registry is cleared only if nothing else has replaced this app in it.
    if (GetImageRegistry() == this) SetImageRegistry(nullptr);
    SetFontErrorHook(nullptr);
    CrashReporter::ForgetRunInfo(this);
}

void KalderApp::SetProduct(const std::string& name, const std::string& title, const std::string& registryKey) {
    productName_ = name;
    title_ = title;
    registryKey_ = registryKey;
}

void KalderApp::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Every stored time restarts on the new clock, since times from the old clock cannot be compared
// with it.
void KalderApp::SetClock(std::unique_ptr<platform::Clock> clock) {
    clock_ = std::move(clock);
    timeLoaded_ = lastUpdateTime_ = clock_->Now();
    lastPresentTime_ = nextPresentAllowed_ = timeLoaded_;
}

// The manager is created once; later calls only resize it to the screen and reattach the input
// router.
void KalderApp::CreateWidgetManager() {
    if (!widgetManager_) widgetManager_ = new WidgetManager(this);
    widgetManager_->Resize(width_, height_);
    input_.Attach(widgetManager_, mainWindow_.get());
}

void KalderApp::UseWindow(std::unique_ptr<platform::Window> window) {
    mainWindow_ = std::move(window);
    input_.Attach(widgetManager_, mainWindow_.get());
}

// Example: ORRIN_STATS=1 asks for statistics; an unset, empty or "0" value does not.
bool KalderApp::StatsAskedByEnvironment() {
    const char* value = std::getenv("ORRIN_STATS");
    return value && value[0] && std::string(value) != "0";
}

void KalderApp::PrepareFolders() {
    folders_ = platform::GameFolders::ForRun(options_.root);
    if (!folders_.Problem().empty()) platform::DebugOutput(folders_.Problem() + "\n");
    // A player of an earlier version finds the saves where today's game keeps them.
    if (options_.root.empty())
        if (std::string problems = platform::TidyOldPlayerFolder(folders_.Player()); !problems.empty())
            platform::DebugOutput(problems);

    // Collects each kind of data this run cannot keep, for a single warning.
    std::vector<std::string> unkept;
    if (folders_.Player().empty()) unkept.push_back("saved games, high scores and crash reports");
    if (!registryKey_.empty() && platform::SettingsStore::PathForKey(registryKey_).empty()) unkept.push_back("settings");
    if (folders_.Cache().empty()) unkept.push_back("decode caches");
    if (!unkept.empty()) {
        std::string list;
        // Joins the names as a list: three give "a, b and c", two give "a and b", and one stands
        // alone.
        for (size_t i = 0; i < unkept.size(); ++i)
            list += (i == 0 ? "" : i + 1 == unkept.size() ? " and " : ", ") + unkept[i];
        platform::DebugOutput("No folder to keep " + list +
                              " in (HOME and the XDG folders are unset or not absolute paths); this run keeps none\n");
    }
    if (!folders_.Player().empty()) {
        std::error_code ec;
        // A folder that cannot be made is reported; the run goes on.
        std::filesystem::create_directories(folders_.Player(), ec);
        if (ec)
            platform::DebugOutput("cannot make the folder " + folders_.Player() + " (" + ec.message() +
                                  "); saved games and high scores cannot be kept\n");
    }
    CrashReporter::SetReportPath(folders_.PlayerFile(CrashReporter::kFileName));
}

void KalderApp::Init() {
    CrashReporter::SetRunInfo(this);
    statsWanted_ = options_.stats || StatsAskedByEnvironment();
    PrepareFolders();

    // Without the backend the options ask for, the run ends with exit code 2 before any window
    // opens, and Start then returns at once.
    auto backend = platform::CreateBackend(options_.BackendName(), options_.scale);
    if (!backend) {
        platform::DebugOutput(std::string("this build has no ") + options_.BackendName() + " backend\n");
        exitCode_ = 2;
        closing_ = true;
        return;
    }
    SetClock(std::move(backend->clock));
    mainWindow_ = std::move(backend->window);
    audioOutput_ = std::move(backend->audio);
    system_ = std::move(backend->system);
    // A seed in the options makes runs repeatable; otherwise the wall time mixed with the clock
    // seeds the generator.
    ProcessRandom::Seed(options_.seed ? *options_.seed : uint32_t(std::time(nullptr)) ^ clock_->Now());

    LoadSettings();
    // A screen mode given in the options overrides the saved one.
    if (options_.windowed) windowed_ = *options_.windowed;

    std::string error;
    // A demo that cannot be opened shows its error and ends the run at the first loop step, where
    // RunLoopStep calls Shutdown.
    if (!demo_.Open(options_, error)) {
        ShowFatalError("Cannot play the demo: " + error);
        exitCode_ = 2;
        fatalShutdownRequested_ = true;
    }

    CreateWidgetManager();
    // A font descriptor that cannot be read is reported like every other fatal problem.
    SetFontErrorHook([this](const std::string&, const std::string& text) { ShowFatalError(text); });

    CreateMainWindow();
    if (closing_) return;

    CreateAudio();
}

void KalderApp::CreateMainWindow() {
    // The screen image is dropped first and set again only once the display device works.
    if (widgetManager_) widgetManager_->screenImage = nullptr;
    if (!mainWindow_) return;
    bool opened = mainWindow_->Open(title_, width_, height_, !windowed_);
    if (!displayDevice_) displayDevice_ = std::make_unique<DDInterface>(width_, height_);
    int result = opened ? displayDevice_->Init(mainWindow_.get(), windowed_) : RESULT_FAIL;
    // A full-screen window that failed to open counts as a failed mode change, so the fallback to
    // a window below applies.
    if (!opened && !windowed_) result = RESULT_DISPCHANGE_FAIL;

    // A window at an unusable colour depth tries full screen instead, unless full screen has
    // already failed; in that case the program exits.
    if (windowed_ && result == RESULT_INVALID_COLORDEPTH) {
        if (fullScreenUnavailable_) {
            ShowFatalError("Please set your desktop color depth to 16 bit.");
            std::exit(1);
        }
        windowedUnavailable_ = true;
        SetWindowed(false);
        return;
    }
    // Full screen that cannot be had falls back to a window, and SetWindowed calls back into
    // CreateMainWindow. The two flags stop the modes from alternating endlessly.
    if (!windowed_ && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        fullScreenUnavailable_ = true;
        SetWindowed(true);
        return;
    } else if (result != RESULT_OK) {
        ShowFatalError(std::string("Failed to initialize the display: ") + DDResultName(result));
        std::exit(1);
    }
    widgetManager_->screenImage = displayDevice_->GetScreenImage();
    widgetManager_->MarkAllDirty();
}

void KalderApp::SetWindowed(bool w) {
    if (windowed_ == w) return;
    windowed_ = w;
    CreateMainWindow();
    if (mainWindow_) mainWindow_->ShowAndRaise();
    PurgeImageCaches();
    // Update timing restarts, so the time spent switching is not made up with catch-up updates.
    lastUpdateTime_ = clock_->Now();
}

void KalderApp::SetVideoOnly(bool v) {
    if (videoOnly_ == v) return;
    videoOnly_ = v;
    if (displayDevice_) {
        displayDevice_->SetVideoOnly(v);
        // The device's screen image may change with the mode, so the widgets take it again.
        widgetManager_->screenImage = displayDevice_->GetScreenImage();
    }
    widgetManager_->MarkAllDirty();
}

// ---------------------------------------------------------------- the main loop

void KalderApp::Start() {
    // Init may already have closed the run.
    if (closing_) return;
    BeginRun();
    while (!closing_) {
        PumpMessages();
        ProcessMessageQueue();
        if (closing_) break;
        ++loops_;
#if ORRIN_NO_THREADS
        StepLoading(kLoadingSliceMs);
#endif
        RunLoopStep();
    }
    EndRun();
}

void KalderApp::BeginRun() {
    // Loading starts only once, on the first run. Priority is raised until FixedUpdate lowers it,
    // once loading is done.
    if (!loadingStarted_) {
        if (system_) system_->SetThreadAboveNormal(true);
        loadingStarted_ = true;
#if ORRIN_NO_THREADS
        // On virtual time the loading must not race the clock, or runs would not repeat exactly.
        if (clock_->IsVirtual()) StepLoading(0);
#else
        loadingThread_ = std::thread([this] {
            platform::CrashStackGuard crashStack; // a stack overflow here is reported too
            LoadResources();
            FinishLoading();
        });
        // On virtual time the loading must not race the clock, or runs would not repeat exactly.
        if (clock_->IsVirtual()) loadingThread_.join();
#endif
    }
    if (mainWindow_) mainWindow_->ShowAndRaise();

    // Loop counts and timers start afresh for each run, so the statistics cover that run alone.
    loops_ = 0;
    runStartTime_ = clock_->Now();
    running_ = true;
    lastUpdateTime_ = runStartTime_;
    lastTimerCheck_ = runStartTime_;
}

// Runs one frame for a caller that drives the loop itself, between BeginRun and EndRun. The cap of
// 1000 passes bounds a frame that keeps finding updates due.
bool KalderApp::RunFrame() {
    if (closing_) return false;
    PumpMessages();
    ProcessMessageQueue();
    if (closing_) return false;
    StepLoading(kLoadingSliceMs);
    // The updates that are due, then a draw: RunLoopStep draws once none is due (and after ten
    // in a row once loaded).
    for (int pass = 0; pass < 1000 && !closing_; ++pass) {
        ++loops_;
        if (!RunLoopStep()) break;
    }
    return !closing_;
}

void KalderApp::EndRun() {
    DeleteDeferred();
    running_ = false;
#if !ORRIN_NO_THREADS
    if (loadingThread_.joinable()) loadingThread_.join();
#endif
    LoopEnded();
    // Screenshots the command line asked for and did not get make a failed run.
    if (demo_.MissingScreenshots() > 0 && exitCode_ == 0) exitCode_ = 1;
    if (statsWanted_) PrintLoopStats(loops_, runStartTime_);
}

void KalderApp::FinishLoading() {
    if (statsWanted_) {
        char line[64];
        // The loading time in seconds; on virtual time it prints 0, so repeated runs print the
        // same.
        std::snprintf(line, sizeof line, "Resource Loading Time: %d\r\n",
                      int((clock_->IsVirtual() ? 0 : clock_->Now() - timeLoaded_) / 1000));
        platform::DebugOutput(line);
    }
    loadingDone_ = true;
}

// Loads in slices in builds without threads. On the wall clock it stops once budgetMs has passed;
// on virtual time the budget is ignored and all remaining steps run at once.
void KalderApp::StepLoading(int budgetMs) {
    if (!loadingStarted_ || loadingDone_) return;
#if ORRIN_NO_THREADS
    const uint32_t start = clock_->Now();
    while (LoadResourceStep())
        if (!clock_->IsVirtual() && int32_t(clock_->Now() - start) >= budgetMs) return;
    FinishLoading();
#else
    (void)budgetMs;  // the loading thread does it
#endif
}

void KalderApp::PrintLoopStats(int loops, uint32_t startTime) {
    char line[128];
    auto out = [&](const char* format, auto value) {
        std::snprintf(line, sizeof line, format, value);
        platform::DebugOutput(line);
    };
    const LoopStats& s = stats_;
    out("Seconds       = %g\r\n", double(clock_->Now() - startTime) / 1000.0);
    out("Count         = %d\r\n", loops);
    out("Sleep Count   = %d\r\n", s.sleepCount);
    out("Update Count  = %d\r\n", s.fixedUpdateCount);
    out("Draw Count    = %d\r\n", s.drawCount);
    out("Draw Time     = %d\r\n", s.drawTime);
    out("Screen Blt    = %d\r\n", s.lastBlitTime);
    // The average frame rate over draw time plus the last blit time, skipped when both are zero.
    // Example: 120 draws over 2000 ms give 60.
    if (s.drawTime + s.lastBlitTime > 0)
        out("Avg FPS       = %d\r\n", s.drawCount * 1000 / (s.drawTime + s.lastBlitTime));
    // A negative underrun count is not printed.
    if (const long long underruns = AudioUnderruns(); underruns >= 0) out("Underruns     = %lld\r\n", underruns);
}

// Runs one fixed update if one is due and returns true; otherwise it draws, waits toward the next
// update and returns false.
bool KalderApp::RunLoopStep() {
    if (fatalShutdownRequested_) Shutdown();
    uint32_t now = clock_->Now();
    // The signed difference keeps the comparison right when the 32-bit clock wraps.
    bool updateStep = int32_t(now - lastUpdateTime_) >= updateInterval_;
    if (updateStep) {
        ++consecutiveUpdates_;
        // Once loaded, ten updates in a row force one draw, so a late loop still shows frames.
        if (consecutiveUpdates_ >= 10 && loaded_) updateStep = false;
    }
    int slept = 0;
    if (updateStep) {
        FixedUpdate();
        // Advancing by the interval rather than to now keeps the average pace while late updates
        // catch up. Example: with interval 10, last 0 and now 2500, last becomes 10 and is then
        // pulled to 1500, so at most about one second of updates is made up.
        lastUpdateTime_ += uint32_t(updateInterval_);
        if (int32_t(now - lastUpdateTime_) > 1000) lastUpdateTime_ = now - 1000;
    } else {
        consecutiveUpdates_ = 0;
        DrawFrame();
        int32_t e = int32_t(clock_->Now() - lastUpdateTime_);
        if (e < updateInterval_) {
            ++stats_.sleepCount;
            slept = updateInterval_ - e;
            // On virtual time, or while loading, the loop sleeps exactly until the next update.
            if (clock_->IsVirtual() || !loaded_) {
                clock_->Sleep(slept);
            } else {
                // On the wall clock the loop sleeps through the updates that change nothing, up to
                // the one that does; they then run together, as a late loop's do, and input wakes it
                // at once. Virtual time keeps the exact pacing that recorded runs repeat.
                const int quiet = std::min(UpdatesBeforeChange(), kLongestWaitMs / updateInterval_);
                // Example: with interval 10 and 4 ms gone, 6 ms remain; with 3 quiet updates the
                // loop may wait 36 ms, and never more than kLongestWaitMs.
                slept = std::min(slept + quiet * updateInterval_, kLongestWaitMs);
                WaitForInput(slept);
            }
        }
    }
    if (!loaded_) {
        // While loading, the loop yields twice its own working time, less what it already slept,
        // up to 250 ms. Example: 16 ms taken with 6 ms slept gives 2×10−6 = 14 ms more.
        int extra = 2 * (int32_t(clock_->Now() - now) - slept) - slept;
        extra = std::min(extra, 250);
        if (extra >= 0) clock_->Sleep(extra);
    }
    DeleteDeferred();
    return updateStep;
}

int KalderApp::UpdatesBeforeChange() {
    int quiet = widgetManager_ ? widgetManager_->UpdatesBeforeChange() : Widget::kNoChangeDue;
    if (MusicFading()) quiet = 0;
    // The result is the least of the widgets', the pad repeat's and the demo's counts, and zero
    // while music fades.
    if (const int repeat = input_.UpdatesBeforeRepeat(); repeat >= 0) quiet = std::min(quiet, repeat);
    // A demo's event is taken after the update it was recorded at.
    if (const int64_t next = demo_.NextEventUpdate(); next >= 0)
        quiet = int(std::clamp<int64_t>(next - updateNumber_ - 1, 0, quiet));
    // Example: at update 100 with a demo event due at update 105, at most 4 updates are quiet.
    return quiet;
}

void KalderApp::WaitForInput(int ms) {
    // Returns as soon as the window reports an event; otherwise, and when there is no window, it
    // sleeps the whole time.
    if (mainWindow_ && mainWindow_->WaitForEvent(ms)) return;
    clock_->Sleep(ms);
}

void KalderApp::FixedUpdate() {
    // The first update after loading finishes marks the game loaded and lowers the priority again.
    if (loadingDone_ && !loaded_) {
        if (system_) system_->SetThreadAboveNormal(false);
        loaded_ = true;
    }
    UpdateMusic();
    ++updateNumber_;
    input_.Tick();
    // An inactive full-screen game stops updating its widgets, while the demo and the tick limit
    // still advance.
    if (windowed_ || input_.Active()) {
        ++stats_.fixedUpdateCount;
        widgetManager_->UpdateFrame();
    }
    demo_.AfterUpdate(updateNumber_, *widgetManager_);
    // A value of 0 or more in options_.ticks ends the run after that many updates.
    if (options_.ticks >= 0 && updateNumber_ >= options_.ticks) Shutdown();
}

bool KalderApp::DrawFrame() {
    uint32_t t0 = clock_->Now();
    bool drawn = widgetManager_->DrawScreen();
    // A window that lost its picture gets the frame again at once, not with the next change.
    const bool windowWantsFrame = mainWindow_ && mainWindow_->NeedsWholeFrame();
    // An unchanged screen is still presented once a second.
    if (!drawn && !windowWantsFrame && t0 - lastPresentTime_ < 1000) return false;
    // A present waits until nextPresentAllowed_. While loading, that time moves on by the draw
    // time (at least 15 ms) plus 35; example: a 5 ms draw allows the next present 50 ms after the
    // last allowed one.
    if (int32_t(t0 - nextPresentAllowed_) < 0) return false;
    ++stats_.drawCount;
    uint32_t t1 = clock_->Now();
    stats_.drawTime += int(t1 - t0);
    PresentScreen();
    uint32_t t2 = clock_->Now();
    stats_.lastBlitTime = int(t2 - t1);
    lastPresentTime_ = t2;
    if (loadingStarted_ && !loadingDone_) {
        uint32_t next = nextPresentAllowed_ + uint32_t(std::max(int(t2 - t0), 15)) + 35;
        // If that time has already passed, the next present is allowed at once.
        nextPresentAllowed_ = int32_t(next - t2) > 0 ? next : t2;
    } else {
        nextPresentAllowed_ = t2;
    }
    return true;
}

void KalderApp::PresentScreen() {
    if (closing_ || !displayDevice_) return;
    // Only what was drawn reaches the window; an unchanged screen costs nothing there.
    if (displayDevice_->Redraw(widgetManager_->TakeDrawnArea())) return;
    // A failed Redraw means the display must be set up again, which is tried only while the window
    // is active and not minimised.
    if (!input_.Active() || !mainWindow_ || mainWindow_->IsMinimized()) return;
    widgetManager_->screenImage = nullptr;
    int result = displayDevice_->Init(mainWindow_.get(), windowed_);
    if (windowed_ && result == RESULT_INVALID_COLORDEPTH) {
        SetWindowed(false);
        windowedUnavailable_ = true;
        return;
    }
    if (result != RESULT_OK) {
        // A failed setup waits a second before the next try.
        clock_->Sleep(1000);
        return;
    }
    // Native image data is rebuilt for the new device, the whole screen is redrawn and update
    // timing restarts.
    PurgeImageCaches();
    widgetManager_->screenImage = displayDevice_->GetScreenImage();
    widgetManager_->MarkAllDirty();
    lastUpdateTime_ = clock_->Now();
}

void KalderApp::PurgeImageCaches() {
    for (MemoryImage* image : registeredImages_) image->PurgeNativeData();
}

// MemoryImages register here through SetImageRegistry, so a display change can purge their native
// data.
void KalderApp::AddMemoryImage(MemoryImage* image) { registeredImages_.insert(image); }
void KalderApp::RemoveMemoryImage(MemoryImage* image) { registeredImages_.erase(image); }

void KalderApp::LoadResources() {
    while (LoadResourceStep()) {
    }
}

void KalderApp::LoadResourcesHere() {
    loadingStarted_ = true;
    LoadResources();
    loadingDone_ = true;
}

// A widget is queued at most once.
void KalderApp::DeferDelete(Widget* widget) {
    if (widget && std::find(deferredDeletes_.begin(), deferredDeletes_.end(), widget) == deferredDeletes_.end())
        deferredDeletes_.push_back(widget);
}

void KalderApp::DeleteDeferred() {
    // A deleted widget may defer more deletes.
    while (!deferredDeletes_.empty()) {
        // Deletes run on a swapped-out batch, so the list can take new entries in the meantime.
        std::vector<Widget*> batch;
        batch.swap(deferredDeletes_);
        for (Widget* w : batch) delete w;
    }
}

// ---------------------------------------------------------------- window events

void KalderApp::PumpMessages() {
    std::vector<Event> events;
    // Updates that fell due together run many passes within a millisecond: asking the window
    // (a round of system calls) once in it is enough.
    const uint32_t now = clock_->Now();
    // The window is polled at most once per clock millisecond.
    if (mainWindow_ && (!windowPolled_ || now != lastWindowPoll_)) {
        mainWindow_->PollEvents(events);
        windowPolled_ = true;
        lastWindowPoll_ = now;
    }
    for (const Event& e : events) {
        if (closing_) break;
        // While a demo plays, only the player's request to close gets through.
        if (demo_.Replaying() && e.type != EventType::Close) continue;
        AdmitEvent(e);
    }
    events.clear();
    // The demo's events due at this update are admitted, even while replaying.
    demo_.TakeDue(updateNumber_, events);
    for (const Event& e : events) AdmitEvent(e);
}

void KalderApp::AdmitEvent(const Event& e) {
    // The loop's pacing sees a change of focus before the widgets do.
    if (e.type == EventType::Focus) input_.SetActive(e.value != 0);
    // Toggling the screen mode is done here and never reaches the widgets. It waits for loading,
    // and both modes must work.
    if (e.type == EventType::ToggleFullscreen) {
        if (!windowedUnavailable_ && !fullScreenUnavailable_ && loaded_) SetWindowed(!windowed_);
        return;
    }
    input_.Queue(e);
}

void KalderApp::ProcessMessageQueue() {
    Event e;
    while (input_.TakeNext(e)) {
        // Each event is recorded at the update it is handled in, so a replay can deliver it at
        // that update.
        demo_.Record(updateNumber_, e);
        input_.Handle(e);
    }
    uint32_t now = clock_->Now();
    // Once per update interval, the pending web page and whether the pointer is in the window are
    // checked.
    if (running_ && int32_t(now - lastTimerCheck_) >= updateInterval_) {
        lastTimerCheck_ = now;
        CheckWebPage();
        input_.CheckPointer();
    }
}

// Minimising mutes; Shutdown undoes a mute still owed to minimising.
void KalderApp::MinimizedChanged(bool minimized) {
    if (minimized)
        Mute();
    else
        Unmute();
}

void KalderApp::FocusChanged(bool hasFocus) {
    if (!hasFocus) AppLostFocus();
}

void KalderApp::ActivationChanged(bool active) {
    // A full-screen game that becomes active again redraws everything.
    if (!windowed_ && active) widgetManager_->MarkAllDirty();
    // Losing activity while a page is pending is taken to mean the browser opened it.
    if (!active && webPagePending_) WebPageOpened();
}

void KalderApp::AppLostFocus() {}

void KalderApp::HideMainWindow() {
    input_.Hide();
    if (mainWindow_) mainWindow_->Minimize();
}

void KalderApp::CopyToClipboard(const std::string& text) {
    if (system_) system_->SetClipboardText(text);
}

std::string KalderApp::GetClipboard() { return system_ ? system_->GetClipboardText() : std::string(); }

// ---------------------------------------------------------------- settings

bool KalderApp::OpenSettings() {
    // Without a registry key there are no settings; the store is opened and loaded once, on first
    // use.
    if (registryKey_.empty()) return false;
    if (!settings_) {
        settings_ = std::make_unique<platform::SettingsStore>(platform::SettingsStore::PathForKey(registryKey_));
        settings_->Load();
    }
    return true;
}

// Returns false when there is nowhere to write or the write fails.
bool KalderApp::WriteSettingsFile() {
    // Without a folder for them the settings live for this run only (Init said so).
    if (!settings_ || settings_->Path().empty()) return false;
    std::string why;
    if (settings_->Save(&why)) return true;
    platform::DebugOutput("settings: cannot write " + settings_->Path() + " (" + why + "); this run's changes are lost\n");
    return false;
}

std::optional<uint32_t> KalderApp::RegistryReadDword(const std::string& name) {
    if (!OpenSettings()) return std::nullopt;
    return settings_->GetDword(name);
}

void KalderApp::RegistryWriteDword(const std::string& name, uint32_t value) {
    if (OpenSettings()) settings_->SetDword(name, value);
}

std::optional<std::string> KalderApp::RegistryReadString(const std::string& name) {
    if (!OpenSettings()) return std::nullopt;
    return settings_->GetString(name);
}

void KalderApp::RegistryWriteString(const std::string& name, const std::string& value) {
    if (OpenSettings()) settings_->SetString(name, value);
}

void KalderApp::LoadSettings() {
    if (!OpenSettings()) return;
    // Volumes are percentages; a hand-edited file may hold anything that fits 32 bits.
    if (auto v = RegistryReadDword("MusicVolume")) musicVolume_ = std::min<uint32_t>(*v, 100) / 100.0;
    // Example: a stored 250 gives volume 1.0, and 40 gives 0.4.
    if (auto v = RegistryReadDword("SfxVolume")) sfxVolume_ = std::min<uint32_t>(*v, 100) / 100.0;
    // Any non-zero Muted value becomes a single mute.
    if (auto v = RegistryReadDword("Muted")) muteCount_ = *v != 0 ? 1 : 0;
    // ScreenMode 0 means windowed; any other value means full screen.
    if (auto v = RegistryReadDword("ScreenMode")) windowed_ = *v == 0;
    if (auto v = RegistryReadDword("CustomCursors")) input_.SetCustomCursors(*v != 0);
}

void KalderApp::SaveSettings() {
    if (!OpenSettings()) return;
    // Volumes are saved as whole percents, truncated: 0.555 gives 55.
    auto percent = [](double volume) { return uint32_t(std::clamp(volume, 0.0, 1.0) * 100); };
    RegistryWriteDword("MusicVolume", percent(musicVolume_));
    RegistryWriteDword("SfxVolume", percent(sfxVolume_));
    RegistryWriteDword("Muted", muteCount_ > 0 ? 1 : 0);
    RegistryWriteDword("ScreenMode", windowed_ ? 0 : 1);
    RegistryWriteDword("CustomCursors", input_.CustomCursors() ? 1 : 0);
    WriteSettingsFile();
}

// ---------------------------------------------------------------- shutdown and run information

void KalderApp::ShowFatalError(const std::string& text) {
    // Once the run is closing, fatal errors are no longer shown.
    if (closing_) return;
    // Before the window is open the text goes where a developer sees it.
    if (system_ && mainWindow_ && mainWindow_->IsOpen())
        system_->ShowMessageBox("FATAL ERROR", text, true);
    else
        platform::DebugOutput("FATAL ERROR: " + text + "\n");
}

// Runs once; later calls return at once.
void KalderApp::Shutdown() {
    if (closing_) return;
    closing_ = true;
    // The mute that minimising added through MinimizedChanged is undone before the settings are
    // saved.
    if (input_.ClearMinimized()) Unmute();
    StopAllMusic();
    if (updateCheck_) updateCheck_->Shutdown();
    SaveSettings();
    if (mainWindow_) mainWindow_->Minimize();
}

// Returns false and calls WebPageFailed when the system cannot open the URL. Otherwise the page
// stays pending until activity is lost or 8 seconds pass, and closeAfter shuts the game down once
// the page has opened.
bool KalderApp::OpenWebPage(const std::string& url, bool closeAfter) {
    if (!system_ || !system_->OpenUrl(url)) {
        WebPageFailed();
        return false;
    }
    webPagePending_ = true;
    webPageCloseAfter_ = closeAfter;
    webPageRequested_ = clock_->Now();
    return true;
}

void KalderApp::WebPageOpened() {
    webPagePending_ = false;
    if (webPageCloseAfter_) Shutdown();
}

void KalderApp::WebPageFailed() { webPagePending_ = false; }

// A browser that never took the focus did not open the page.
void KalderApp::CheckWebPage() {
    if (webPagePending_ && int32_t(clock_->Now() - webPageRequested_) >= 8000) {
        webPagePending_ = false;
        WebPageFailed();
    }
}

std::string KalderApp::DescribeRunInfo() {
    char buffer[64];
    std::string s = "Product: " + productName_ + "\r\n";
    s += "Version: " + productVersion_ + "\r\n";
    // The time since construction as hours, minutes and seconds. Example: 3725 s prints 01:02:05.
    unsigned secs = (clock_->Now() - timeLoaded_) / 1000;
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", secs / 3600, secs / 60 % 60, secs % 60);
    s += std::string("Time Loaded: ") + buffer + "\r\n";
    s += std::string("Fullscreen: ") + (windowed_ ? "No" : "Yes") + "\r\n";
    std::snprintf(buffer, sizeof buffer, "%X", primaryThreadId_);
    s += std::string("Primary ThreadId: ") + buffer + "\r\n";
    return s;
}

} // namespace Kalder
