// The application shell. Sections:
//   construction and Init       - folders, settings, window, display, sound
//   the main loop               - Start, RunLoopStep, FixedUpdate, DrawFrame, PresentScreen
//   window events               - the queue, focus, minimising, cursor, demos
// Volumes and sounds are in KalderAppAudio.cpp, the dialog bookkeeping in KalderAppDialogs.cpp.
//   settings
//   shutdown and run information
#include "framework/KalderApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "fonts/FontErrorHook.h"
#include "framework/Random.h"
#include "framework/Version.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"
#include "graphics/DDImage.h"
#include "graphics/DDInterface.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"
#include "platform/CrashHandler.h"
#include "platform/DataFolder.h"
#include "platform/System.h"

namespace Kalder {

using platform::Event;
using platform::EventType;

// ---------------------------------------------------------------- construction and Init

KalderApp::KalderApp() : clock_(std::make_unique<platform::RealClock>()) {
    CrashReporter::SetRunInfo(this);
    primaryThreadId = platform::CurrentThreadId();
    timeLoaded = clock_->Now();
    lastPresentTime = nextPresentAllowed = timeLoaded;
    productVersion = ReadProductVersion();
    updateCheck = std::make_unique<UpdateCheck>();
    SetImageRegistry(this);
}

KalderApp::~KalderApp() {
    Shutdown();
    DestroyDialogs();
    DeleteDeferred();
    if (loadingThread_.joinable()) loadingThread_.join();
    DestroyAudio();
    delete widgetManager;
    widgetManager = nullptr;
    displayDevice.reset();
    mainWindow.reset();
    recorder_.Close();
    if (frameLog_) std::fclose(frameLog_);
    if (GetImageRegistry() == this) SetImageRegistry(nullptr);
    SetFontErrorHook(nullptr);
    CrashReporter::ForgetRunInfo(this);
}

void KalderApp::Init() {
    CrashReporter::SetRunInfo(this);
    std::string folder = options_.root.empty() ? platform::ExecutableDir() : options_.root;
    // Installed read-only, the game works in a folder of the player's own that links to the assets.
    if (options_.root.empty() && platform::UsesPlayerFolder(folder)) {
        std::string error;
        std::string own = platform::PrepareUserDataFolder(folder, platform::UserDataHome(), error);
        if (own.empty()) platform::DebugOutput(error + "; saved games and scores cannot be kept\n");
        else folder = own;
    }
    // Files named on the command line are where the player meant them, not inside the game's folder.
    auto absolute = [](std::string& path) {
        std::error_code ec;
        if (!path.empty()) {
            auto full = std::filesystem::absolute(path, ec);
            if (!ec) path = full.string();
        }
    };
    absolute(options_.demoPlay);
    absolute(options_.demoRecord);
    absolute(options_.frameLog);
    for (auto& shot : options_.screenshots) absolute(shot.second);
    if (!platform::ChangeDirectory(folder))
        platform::DebugOutput("cannot enter the folder " + folder + "; data is looked for here\n");

    auto backend = platform::CreateBackend(options_.BackendName(), options_.scale);
    if (!backend) {
        platform::DebugOutput(std::string("this build has no ") + options_.BackendName() + " backend\n");
        exitCode_ = 2;
        closing = true;
        return;
    }
    SetClock(std::move(backend->clock));
    mainWindow = std::move(backend->window);
    audioOutput_ = std::move(backend->audio);
    system_ = std::move(backend->system);
    timeLoaded = clock_->Now();
    lastPresentTime = nextPresentAllowed = timeLoaded;
    ProcessRandom::Seed(options_.seed ? *options_.seed : uint32_t(std::time(nullptr)) ^ clock_->Now());

    LoadSettings();
    if (options_.windowed) windowed = *options_.windowed;

    if (!options_.demoPlay.empty()) {
        std::string error;
        if (!ReadDemoFile(options_.demoPlay, demo_, error)) {
            ShowFatalError("Cannot play the demo: " + error);
            exitCode_ = 2;
            fatalShutdownRequested = true;
        }
    }
    if (!options_.demoRecord.empty() && !recorder_.Open(options_.demoRecord))
        platform::DebugOutput("cannot write the demo file " + options_.demoRecord + "\n");
    std::sort(options_.screenshots.begin(), options_.screenshots.end());
    if (!options_.frameLog.empty()) {
        frameLog_ = std::fopen(options_.frameLog.c_str(), "w");
        if (!frameLog_) platform::DebugOutput("cannot write the frame log " + options_.frameLog + "\n");
    }

    widgetManager = new WidgetManager(this);
    widgetManager->Resize(width, height);
    // A font descriptor that cannot be read is reported like every other fatal problem.
    SetFontErrorHook([this](const std::string&, const std::string& text) { ShowFatalError(text); });

    CreateMainWindow();
    if (closing) return;

    CreateAudio();
}

void KalderApp::CreateMainWindow() {
    if (widgetManager) widgetManager->screenImage = nullptr;
    if (!mainWindow) return;
    bool opened = mainWindow->Open(title, width, height, !windowed);
    if (!displayDevice) displayDevice = std::make_unique<DDInterface>(width, height);
    int result = opened ? displayDevice->Init(mainWindow.get(), windowed) : RESULT_FAIL;
    if (!opened && !windowed) result = RESULT_DISPCHANGE_FAIL;

    if (windowed && result == RESULT_INVALID_COLORDEPTH) {
        if (fullScreenUnavailable) {
            ShowFatalError("Please set your desktop color depth to 16 bit.");
            std::exit(1);
        }
        windowedUnavailable = true;
        SetWindowed(false);
        return;
    }
    if (!windowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        fullScreenUnavailable = true;
        SetWindowed(true);
        return;
    } else if (result != RESULT_OK) {
        ShowFatalError(std::string("Failed to initialize the display: ") + DDResultName(result));
        std::exit(1);
    }
    widgetManager->screenImage = displayDevice->GetScreenImage();
    widgetManager->MarkAllDirty();
}

void KalderApp::SetWindowed(bool w) {
    if (windowed == w) return;
    windowed = w;
    CreateMainWindow();
    if (mainWindow) mainWindow->ShowAndRaise();
    PurgeImageCaches();
    lastUpdateTime = clock_->Now();
}

void KalderApp::SetVideoOnly(bool v) {
    if (videoOnly == v) return;
    videoOnly = v;
    if (displayDevice) {
        displayDevice->SetVideoOnly(v);
        widgetManager->screenImage = displayDevice->GetScreenImage();
    }
    widgetManager->MarkAllDirty();
}

std::string KalderApp::ReadProductVersion() { return GameVersion(); }

// ---------------------------------------------------------------- the main loop

void KalderApp::Start() {
    if (closing) return;
    if (!loadingStarted) {
        if (system_) system_->SetThreadAboveNormal(true);
        loadingStarted = true;
        loadingThread_ = std::thread([this] {
            platform::CrashStackGuard crashStack; // a stack overflow here is reported too
            LoadResources();
            char line[64];
            std::snprintf(line, sizeof line, "Resource Loading Time: %d\r\n",
                          int((clock_->IsVirtual() ? 0 : clock_->Now() - timeLoaded) / 1000));
            platform::DebugOutput(line);
            loadingDone = true;
        });
        // On virtual time the loading must not race the clock, or runs would not repeat exactly.
        if (clock_->IsVirtual()) loadingThread_.join();
    }
    if (mainWindow) mainWindow->ShowAndRaise();

    int loops = 0;
    uint32_t startTime = clock_->Now();
    running = true;
    lastUpdateTime = startTime;
    lastTimerCheck_ = startTime;
    while (!closing) {
        PumpMessages();
        ProcessMessageQueue();
        if (closing) break;
        ++loops;
        RunLoopStep();
    }
    DeleteDeferred();
    running = false;
    if (loadingThread_.joinable()) loadingThread_.join();

    char line[128];
    auto out = [&](const char* format, auto value) {
        std::snprintf(line, sizeof line, format, value);
        platform::DebugOutput(line);
    };
    out("Seconds       = %g\r\n", double(clock_->Now() - startTime) / 1000.0);
    out("Count         = %d\r\n", loops);
    out("Sleep Count   = %d\r\n", sleepCount);
    out("Update Count  = %d\r\n", fixedUpdateCount);
    out("Draw Count    = %d\r\n", drawCount);
    out("Draw Time     = %d\r\n", drawTime);
    out("Screen Blt    = %d\r\n", lastBlitTime);
    if (drawTime + lastBlitTime > 0) out("Avg FPS       = %d\r\n", drawCount * 1000 / (drawTime + lastBlitTime));
}

void KalderApp::RunLoopStep() {
    if (fatalShutdownRequested) Shutdown();
    uint32_t now = clock_->Now();
    bool updateStep = int32_t(now - lastUpdateTime) >= updateInterval;
    if (updateStep) {
        ++consecutiveUpdates;
        if (consecutiveUpdates >= 10 && loaded) updateStep = false;
    }
    int slept = 0;
    if (updateStep) {
        FixedUpdate();
        lastUpdateTime += uint32_t(updateInterval);
        if (int32_t(now - lastUpdateTime) > 1000) lastUpdateTime = now - 1000;
    } else {
        consecutiveUpdates = 0;
        DrawFrame();
        int32_t e = int32_t(clock_->Now() - lastUpdateTime);
        if (e < updateInterval) {
            ++sleepCount;
            slept = updateInterval - e;
            clock_->Sleep(slept);
        }
    }
    if (!loaded) {
        int extra = 2 * (int32_t(clock_->Now() - now) - slept) - slept;
        extra = std::min(extra, 250);
        if (extra >= 0) clock_->Sleep(extra);
    }
    DeleteDeferred();
}

void KalderApp::FixedUpdate() {
    if (loadingDone && !loaded) {
        if (system_) system_->SetThreadAboveNormal(false);
        loaded = true;
        ResourcesLoaded();
    }
    UpdateMusic();
    ++updateNumber_;
    if (windowed || active) {
        ++fixedUpdateCount;
        widgetManager->UpdateFrame();
    }
    TakeScreenshots();
    LogFrame();
    if (options_.ticks >= 0 && updateNumber_ >= options_.ticks) Shutdown();
}

void KalderApp::TakeScreenshots() {
    auto& shots = options_.screenshots;
    if (nextScreenshot_ >= shots.size() || shots[nextScreenshot_].first > updateNumber_) return;
    widgetManager->DrawScreen();
    while (nextScreenshot_ < shots.size() && shots[nextScreenshot_].first <= updateNumber_) {
        const std::string& file = shots[nextScreenshot_++].second;
        auto* screen = dynamic_cast<MemoryImage*>(widgetManager->screenImage);
        if (!screen || !WritePng(*screen, file))
            platform::DebugOutput("cannot write the screenshot " + file + "\n");
    }
}

// A hash of every update's screen, so two builds can be compared frame by frame.
void KalderApp::LogFrame() {
    if (!frameLog_) return;
    widgetManager->DrawScreen();
    auto* screen = dynamic_cast<MemoryImage*>(widgetManager->screenImage);
    if (!screen) return;
    const uint32_t* pixels = screen->GetBits();
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0, n = size_t(screen->GetWidth()) * size_t(screen->GetHeight()); i < n; ++i) {
        hash ^= pixels[i];
        hash *= 1099511628211ull;
    }
    std::fprintf(frameLog_, "%lld %016llx\n", (long long)updateNumber_, (unsigned long long)hash);
}

bool KalderApp::DrawFrame() {
    uint32_t t0 = clock_->Now();
    bool drawn = widgetManager->DrawScreen();
    if (!drawn && t0 - lastPresentTime < 1000) return false;
    if (int32_t(t0 - nextPresentAllowed) < 0) return false;
    ++drawCount;
    uint32_t t1 = clock_->Now();
    drawTime += int(t1 - t0);
    PresentScreen();
    uint32_t t2 = clock_->Now();
    lastBlitTime = int(t2 - t1);
    lastPresentTime = t2;
    if (loadingStarted && !loadingDone) {
        uint32_t next = nextPresentAllowed + uint32_t(std::max(int(t2 - t0), 15)) + 35;
        nextPresentAllowed = int32_t(next - t2) > 0 ? next : t2;
    } else {
        nextPresentAllowed = t2;
    }
    return true;
}

void KalderApp::PresentScreen() {
    if (closing || !displayDevice) return;
    if (displayDevice->Redraw()) return;
    if (!active || !mainWindow || mainWindow->IsMinimized()) return;
    widgetManager->screenImage = nullptr;
    int result = displayDevice->Init(mainWindow.get(), windowed);
    if (windowed && result == RESULT_INVALID_COLORDEPTH) {
        SetWindowed(false);
        windowedUnavailable = true;
        return;
    }
    if (result != RESULT_OK) {
        clock_->Sleep(1000);
        return;
    }
    PurgeImageCaches();
    widgetManager->screenImage = displayDevice->GetScreenImage();
    widgetManager->MarkAllDirty();
    lastUpdateTime = clock_->Now();
}

void KalderApp::PurgeImageCaches() {
    for (MemoryImage* image : registeredImages) image->PurgeNativeData();
}

void KalderApp::AddMemoryImage(MemoryImage* image) { registeredImages.insert(image); }
void KalderApp::RemoveMemoryImage(MemoryImage* image) { registeredImages.erase(image); }

void KalderApp::LoadResources() {}
void KalderApp::ResourcesLoaded() {}

void KalderApp::DeferDelete(Widget* widget) {
    if (widget && std::find(deferredDeletes.begin(), deferredDeletes.end(), widget) == deferredDeletes.end())
        deferredDeletes.push_back(widget);
}

void KalderApp::DeleteDeferred() {
    // A deleted widget may defer more deletes.
    while (!deferredDeletes.empty()) {
        std::vector<Widget*> batch;
        batch.swap(deferredDeletes);
        for (Widget* w : batch) delete w;
    }
}

uint32_t KalderApp::TickCount() { return clock_->Now(); }

// ---------------------------------------------------------------- window events

void KalderApp::PumpMessages() {
    std::vector<Event> events;
    if (mainWindow) mainWindow->PollEvents(events);
    bool replaying = !demo_.empty() || !options_.demoPlay.empty();
    for (const Event& e : events) {
        if (closing) break;
        // While a demo plays, only the player's request to close gets through.
        if (replaying && e.type != EventType::Close) continue;
        switch (e.type) {
        case EventType::Focus: active = e.value != 0; break;
        case EventType::ToggleFullscreen:
            if (!windowedUnavailable && !fullScreenUnavailable && loaded) SetWindowed(!windowed);
            continue;
        default: break;
        }
        messageQueue.push_back(e);
    }
    while (demoNext_ < demo_.size() && demo_[demoNext_].update <= updateNumber_) {
        const Event& e = demo_[demoNext_++].event;
        if (e.type == EventType::Focus) active = e.value != 0;
        if (e.type == EventType::ToggleFullscreen) {
            if (!windowedUnavailable && !fullScreenUnavailable && loaded) SetWindowed(!windowed);
            continue;
        }
        messageQueue.push_back(e);
    }
}

void KalderApp::ProcessMessageQueue() {
    while (!messageQueue.empty()) {
        Event e = messageQueue.front();
        messageQueue.pop_front();
        recorder_.Record(updateNumber_, e);
        HandleEvent(e);
    }
    uint32_t now = clock_->Now();
    if (running && int32_t(now - lastTimerCheck_) >= updateInterval) {
        lastTimerCheck_ = now;
        CheckPointer();
    }
}

void KalderApp::HandleEvent(const Event& e) {
    bool mouse = e.type == EventType::MouseMove || e.type == EventType::MouseDown || e.type == EventType::MouseUp;
    if (mouse && windowHidden) return;
    switch (e.type) {
    case EventType::MouseDown:
        ++buttonsHeld_;
        widgetManager->MouseDown(e.x, e.y, e.clicks);
        if (mainWindow) mainWindow->CaptureMouse(true);
        break;
    case EventType::MouseUp:
        buttonsHeld_ = std::max(0, buttonsHeld_ - 1);
        widgetManager->MouseUp(e.x, e.y, e.clicks);
        if (mainWindow && buttonsHeld_ == 0) mainWindow->CaptureMouse(false);
        break;
    case EventType::MouseMove:
        if (buttonsHeld_ > 0)
            widgetManager->MouseDrag(e.x, e.y);
        else
            widgetManager->MouseMoveInWindow(e.x, e.y);
        if (!mouseInWindow) {
            mouseInWindow = true;
            ApplyCursor();
        }
        break;
    case EventType::Minimize:
        if ((e.value != 0) != minimized) {
            minimized = e.value != 0;
            if (minimized)
                Mute();
            else
                Unmute();
        }
        RefreshFocus();
        break;
    case EventType::Close: Shutdown(); break;
    case EventType::Focus:
        active = e.value != 0;
        if (windowHidden || closing) break;
        RefreshFocus();
        if (!windowed && active) widgetManager->MarkAllDirty();
        if (!active && webPagePending_) WebPageOpened();
        break;
    case EventType::KeyDown: widgetManager->KeyDown(e.code); break;
    case EventType::KeyUp: widgetManager->KeyUp(e.code); break;
    case EventType::Char: widgetManager->KeyChar(char(e.code)); break;
    case EventType::ToggleFullscreen: break;
    }
}

void KalderApp::CheckPointer() {
    if (webPagePending_ && int32_t(clock_->Now() - webPageRequested_) >= 8000) {
        webPagePending_ = false;
        WebPageFailed();
    }
    if (windowHidden || !mainWindow) return;
    bool inside = mainWindow->PointerInside() || buttonsHeld_ > 0;
    if (inside == mouseInWindow) return;
    if (!inside) widgetManager->MouseExit();
    mouseInWindow = inside;
    ApplyCursor();
}

void KalderApp::RefreshFocus() {
    bool f = active && !minimized;
    if (f == focusState) return;
    focusState = f;
    if (f) {
        widgetManager->GotFocus();
        AppGotFocus();
    } else {
        widgetManager->LostFocus();
        AppLostFocus();
    }
}

void KalderApp::SetCursorKind(int kind) {
    cursorKind = kind;
    ApplyCursor();
}

void KalderApp::ApplyCursor() {
    if (!widgetManager) return;
    bool wantShown = true;
    if (mouseInWindow) {
        Image* custom = (cursorKind >= 0 && cursorKind < 4) ? customCursorImages[cursorKind] : nullptr;
        if (custom && customCursors) {
            widgetManager->SetCursorImage(custom);
            wantShown = false;
        } else {
            if (mainWindow) {
                platform::SystemCursor c = cursorKind == 0   ? platform::SystemCursor::Arrow
                                           : cursorKind == 1 ? platform::SystemCursor::Hand
                                           : cursorKind == 3 ? platform::SystemCursor::IBeam
                                                             : platform::SystemCursor::Dragging;
                mainWindow->SetCursor(c);
            }
            widgetManager->SetCursorImage(nullptr);
        }
    } else {
        if (mainWindow) mainWindow->SetCursor(platform::SystemCursor::Arrow);
        widgetManager->SetCursorImage(nullptr);
    }
    if (wantShown != cursorShown) {
        cursorShown = wantShown;
        if (mainWindow) mainWindow->ShowCursor(wantShown);
    }
}

void KalderApp::HideMainWindow() {
    windowHidden = true;
    if (mainWindow) mainWindow->Minimize();
}

void KalderApp::AppGotFocus() {}
void KalderApp::AppLostFocus() {}

void KalderApp::CopyToClipboard(const std::string& text) {
    if (system_) system_->SetClipboardText(text);
}

std::string KalderApp::GetClipboard() { return system_ ? system_->GetClipboardText() : std::string(); }

// ---------------------------------------------------------------- settings

bool KalderApp::OpenSettings() {
    if (registryKey.empty()) return false;
    if (!settings_) {
        settings_ = std::make_unique<platform::SettingsStore>(platform::SettingsStore::PathForKey(registryKey));
        settings_->Load();
    }
    return true;
}

bool KalderApp::WriteSettingsFile() {
    if (!settings_) return false;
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
    if (auto v = RegistryReadDword("MusicVolume")) musicVolume = *v / 100.0;
    if (auto v = RegistryReadDword("SfxVolume")) sfxVolume = *v / 100.0;
    if (auto v = RegistryReadDword("Muted")) muteCount = *v != 0 ? 1 : 0;
    if (auto v = RegistryReadDword("ScreenMode")) windowed = *v == 0;
    if (auto v = RegistryReadDword("CustomCursors")) customCursors = *v != 0;
}

void KalderApp::SaveSettings() {
    if (!OpenSettings()) return;
    RegistryWriteDword("MusicVolume", uint32_t(int(musicVolume * 100)));
    RegistryWriteDword("SfxVolume", uint32_t(int(sfxVolume * 100)));
    RegistryWriteDword("Muted", muteCount > 0 ? 1 : 0);
    RegistryWriteDword("ScreenMode", windowed ? 0 : 1);
    RegistryWriteDword("CustomCursors", customCursors ? 1 : 0);
    WriteSettingsFile();
}

// ---------------------------------------------------------------- shutdown and run information

void KalderApp::ShowFatalError(const std::string& text) {
    if (closing) return;
    // Before the window is open the text goes where a developer sees it.
    if (system_ && mainWindow && mainWindow->IsOpen())
        system_->ShowMessageBox("FATAL ERROR", text, true);
    else
        platform::DebugOutput("FATAL ERROR: " + text + "\n");
}

void KalderApp::Shutdown() {
    if (closing) return;
    closing = true;
    if (minimized) {
        Unmute();
        minimized = false;
    }
    StopAllMusic();
    if (updateCheck) updateCheck->Shutdown();
    SaveSettings();
    if (mainWindow) mainWindow->Minimize();
}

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

std::string KalderApp::DescribeRunInfo() {
    char buffer[64];
    std::string s = "Product: " + productName + "\r\n";
    s += "Version: " + productVersion + "\r\n";
    unsigned secs = (clock_->Now() - timeLoaded) / 1000;
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", secs / 3600, secs / 60 % 60, secs % 60);
    s += std::string("Time Loaded: ") + buffer + "\r\n";
    s += std::string("Fullscreen: ") + (windowed ? "No" : "Yes") + "\r\n";
    std::snprintf(buffer, sizeof buffer, "%X", primaryThreadId);
    s += std::string("Primary ThreadId: ") + buffer + "\r\n";
    return s;
}

} // namespace Kalder
