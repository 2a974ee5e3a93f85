#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "framework/Dialog.h"
#include "framework/KalderApp.h"
#include "framework/WidgetManager.h"
#include "platform/Clock.h"

using namespace Kalder;
namespace fs = std::filesystem;

namespace {

// An application on virtual time with a widget manager but no window, for the loop's pacing rules.
struct LoopApp : KalderApp {
    LoopApp() {
        auto c = std::make_unique<platform::VirtualClock>();
        clock = c.get();
        SetClock(std::move(c));
        CreateWidgetManager();
    }
    void FixedUpdate() override {
        ++updates;
        KalderApp::FixedUpdate();
    }
    // One pass of the loop; a pass without an update is a draw step.
    void Step() {
        int before = updates;
        RunLoopStep();
        if (updates == before) ++drawSteps;
    }
    using KalderApp::MarkLoaded;
    using KalderApp::SetClock;
    using KalderApp::UseWindow;
    platform::VirtualClock* clock;
    int updates = 0, drawSteps = 0;
};

struct CountingWidget : Widget {
    void Update() override {
        Widget::Update();
        if (changes) MarkDirty();
    }
    bool changes = false;
};

} // namespace

TEST(AppLoop, AfterLoadingTenCatchUpUpdatesForceOneDraw) {
    LoopApp app;
    app.MarkLoaded();
    app.clock->Advance(900);
    for (int i = 0; i < 30; ++i) app.Step();
    EXPECT_EQ(app.updates, 27);
    EXPECT_EQ(app.drawSteps, 3);
}

TEST(AppLoop, BeforeLoadingUpdatesCatchUpWithoutForcedDraws) {
    LoopApp app;
    app.clock->Advance(200);
    for (int i = 0; i < 20; ++i) app.Step();
    EXPECT_EQ(app.updates, 20);
    EXPECT_EQ(app.drawSteps, 0);
}

TEST(AppLoop, AClockJumpCatchesUpAtMostOneSecond) {
    LoopApp app;
    app.clock->Advance(5000);
    while (app.drawSteps == 0) app.Step();
    // the update that was due anyway, then 100 for the second kept
    EXPECT_EQ(app.updates, 101);
}

TEST(AppLoop, AnUnchangedScreenIsPresentedOnceASecondAndTheLoopSleeps) {
    LoopApp app;
    app.MarkLoaded();
    CountingWidget w;
    w.Resize(0, 0, 10, 10);
    app.GetWidgetManager()->AddWidget(&w);
    while (app.clock->Now() <= 5000) app.Step();
    EXPECT_EQ(app.Stats().drawCount, 5);
    EXPECT_GE(app.updates, 499);
    EXPECT_GE(app.Stats().sleepCount, 499); // it sleeps until the next update instead of spinning
    app.GetWidgetManager()->RemoveWidget(&w);
}

namespace {
// Virtual time that the loop takes for the wall clock.
struct WallClock : platform::VirtualClock {
    bool IsVirtual() const override { return false; }
};

// A window on the test's clock: its events arrive at set times, and a wait for one moves the
// clock on to the first arrival or to the end of the wait.
struct TimedWindow : platform::Window {
    explicit TimedWindow(platform::VirtualClock& c) : clock(c) {}
    bool WaitForEvent(int ms) override {
        uint32_t until = clock.Now() + uint32_t(ms);
        if (!arrivals.empty()) until = std::min(until, std::max(arrivals.begin()->first, clock.Now()));
        clock.Advance(int(until - clock.Now()));
        return true;
    }
    void PollEvents(std::vector<platform::Event>& out) override {
        ++polls;
        while (!arrivals.empty() && arrivals.begin()->first <= clock.Now()) {
            out.push_back(arrivals.begin()->second);
            arrivals.erase(arrivals.begin());
        }
    }
    bool Open(const std::string&, int, int, bool) override { return true; }
    bool IsOpen() const override { return true; }
    void SetTitle(const std::string&) override {}
    platform::PixelFormat Format() const override { return {}; }
    bool Present(const void*, int, const std::vector<platform::FrameRect>&) override { return true; }
    void CaptureMouse(bool) override {}
    bool PointerInside() const override { return true; }
    void SetCursor(platform::SystemCursor) override {}
    void ShowCursor(bool) override {}
    void Minimize() override {}
    void ShowAndRaise() override {}
    bool IsMinimized() const override { return false; }

    platform::VirtualClock& clock;
    std::multimap<uint32_t, platform::Event> arrivals;
    int polls = 0;
};

// A loop on the wall clock with a window to wait on; a pass is one turn of Start's loop.
struct WallLoopApp : LoopApp {
    WallLoopApp() {
        auto c = std::make_unique<WallClock>();
        clock = c.get();
        SetClock(std::move(c));
        auto w = std::make_unique<TimedWindow>(*clock);
        window = w.get();
        UseWindow(std::move(w));
    }
    void Pass() {
        PumpMessages();
        ProcessMessageQueue();
        Step();
    }
    TimedWindow* window;
};

// Changes by itself every `every` updates (never at 0), saying so beforehand when it `announces`,
// and notes how long after its due time each changing update ran (update n is due at 10n ms).
struct PacedWidget : Widget {
    explicit PacedWidget(KalderApp& a) : app(a) { Resize(0, 0, 10, 10); }
    void Update() override {
        Widget::Update();
        if (every == 0 || updateCount % every != 0) return;
        MarkDirty();
        lateness = std::max(lateness, int(app.GetClock().Now() - 10 * app.UpdateNumber()));
    }
    int UpdatesBeforeChange() const override {
        if (!announces) return kChangeUnknown;
        return every == 0 ? kNoChangeDue : every - 1 - updateCount % every;
    }
    KalderApp& app;
    int every = 0;
    bool announces = false;
    int lateness = 0;
};
} // namespace

// On the wall clock the loop sleeps through the updates that change nothing and wakes for the one
// that does, in time; a widget that does not say is trusted to change again soon while its changes
// come closer than a quarter second apart, and otherwise is shown at most 100 ms late. Virtual
// time keeps one wake-up per update. No update is lost either way.
TEST(AppLoop, OnTheWallClockTheLoopWakesForTheUpdatesThatChangeSomething) {
    const struct {
        bool wall;
        int every;
        bool announces;
        int fewestSleeps, mostSleeps, mostLateness;
    } cases[] = {
        {true, 0, false, 60, 80, 100},    // still: a wake-up every 100 ms, once the first quarter second is over
        {true, 41, true, 45, 75, 0},      // a caret's blink, said beforehand: in time
        {true, 1, false, 480, 501, 0},    // changing all the time
        {true, 20, false, 480, 501, 0},   // changing lately
        {true, 41, false, 200, 300, 100}, // changes far apart, unsaid: late, but by 100 ms at most
        {false, 0, false, 480, 501, 0},   // virtual time
        {false, 41, true, 480, 501, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wall << " every " << c.every << " " << c.announces);
        std::unique_ptr<LoopApp> app = c.wall ? std::make_unique<WallLoopApp>() : std::make_unique<LoopApp>();
        app->MarkLoaded();
        PacedWidget w(*app);
        w.every = c.every;
        w.announces = c.announces;
        app->GetWidgetManager()->AddWidget(&w);
        while (app->updates < 500) c.wall ? static_cast<WallLoopApp&>(*app).Pass() : app->Step();
        EXPECT_LT(app->clock->Now(), 5000u + 100 + 10); // the pace kept
        EXPECT_GE(app->Stats().sleepCount, c.fewestSleeps);
        EXPECT_LE(app->Stats().sleepCount, c.mostSleeps);
        EXPECT_LE(w.lateness, c.mostLateness);
        if (c.mostLateness == 100 && c.every > 0) {
            EXPECT_GT(w.lateness, 10) << "the unsaid change did wait";
        }
        app->GetWidgetManager()->RemoveWidget(&w);
    }
}

// A click on a still screen is handled when it arrives, not at the end of the wait; the window is
// asked for events once a wake-up, not once for each of the updates that then run together.
TEST(AppLoop, InputEndsTheWaitAtOnce) {
    struct ClickLog : Widget {
        explicit ClickLog(KalderApp& a) : app(a) { Resize(0, 0, 640, 480); }
        void MouseDown(int, int, int) override { at.push_back(app.GetClock().Now()); }
        KalderApp& app;
        std::vector<uint32_t> at;
    };
    WallLoopApp app;
    app.MarkLoaded();
    ClickLog log(app);
    app.GetWidgetManager()->AddWidget(&log);
    for (uint32_t t : {2345u, 3001u, 3002u}) {
        platform::Event e;
        e.type = platform::EventType::MouseDown;
        e.x = e.y = 20;
        e.clicks = 1;
        app.window->arrivals.emplace(t, e);
    }
    while (app.updates < 500) app.Pass();
    EXPECT_EQ(log.at, (std::vector<uint32_t>{2345, 3001, 3002}));
    EXPECT_LT(app.clock->Now(), 5000u + 100 + 10);
    EXPECT_LE(app.Stats().sleepCount, 80);
    EXPECT_LE(app.window->polls, app.Stats().sleepCount + 5);
    app.GetWidgetManager()->RemoveWidget(&log);
}

TEST(AppLoop, FullScreenAndInactiveUpdatesNoWidgets) {
    LoopApp app;
    CountingWidget w;
    app.GetWidgetManager()->AddWidget(&w);
    app.SetWindowed(false);
    app.Input().SetActive(false);
    app.clock->Advance(100);
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(w.updateCount, 0);
    EXPECT_EQ(app.Stats().fixedUpdateCount, 0);
    app.Input().SetActive(true);
    app.clock->Advance(10);
    app.Step();
    EXPECT_EQ(w.updateCount, 1);
    app.GetWidgetManager()->RemoveWidget(&w);
}

TEST(AppLoop, MinimisingMutesAndQuittingWhileMinimisedKeepsThePlayersMuteState) {
    LoopApp app;
    platform::Event e;
    e.type = platform::EventType::Minimize;
    e.value = 1;
    app.QueueEvent(e);
    app.ProcessMessageQueue();
    EXPECT_TRUE(app.IsMuted());
    EXPECT_FALSE(app.Input().HasFocus());
    app.Shutdown();
    EXPECT_FALSE(app.IsMuted());
}

TEST(AppDialogs, ClosingTheBarrierMakesTheHighestRemainingModalIdTheBarrier) {
    LoopApp app;
    std::map<int, Dialog*> made;
    for (int id : {5, 1, 3}) {
        made[id] = new Dialog(nullptr, nullptr, id, true, "", "", "", 0);
        app.AddDialog(id, made[id]);
    }
    EXPECT_EQ(app.GetWidgetManager()->modalBarrier, made[3]);
    EXPECT_TRUE(app.CloseDialog(3));
    EXPECT_EQ(app.GetWidgetManager()->modalBarrier, made[5]);
    EXPECT_FALSE(app.CloseDialog(3));
    EXPECT_EQ(app.DialogCount(), 2);
    EXPECT_EQ(app.FindDialog(1), made[1]);
}

namespace {

// Records every input call with the update it arrived at.
struct InputLog : Widget {
    explicit InputLog(KalderApp* a) : app(a) { Resize(0, 0, 640, 480); }
    void Note(const std::string& s) { lines.push_back(std::to_string(app->UpdateNumber()) + " " + s); }
    void MouseMove(int x, int y) override { Note("move " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseDrag(int x, int y) override { Note("drag " + std::to_string(x) + "," + std::to_string(y)); }
    void MouseDown(int x, int y, int c) override { Note("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(c)); }
    void MouseUp(int x, int y, int c) override { Note("up " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(c)); }
    void KeyDown(int k) override { Note("key " + std::to_string(k)); }
    void KeyChar(char c) override { Note("char " + std::to_string(int(c))); }
    bool WantsFocus() override { return true; }
    KalderApp* app;
    std::vector<std::string> lines;
};

struct ScriptedApp : KalderApp {
    void Init() override {
        KalderApp::Init();
        GetWidgetManager()->AddWidget(&log);
    }
    ~ScriptedApp() override {
        if (GetWidgetManager()) GetWidgetManager()->RemoveWidget(&log);
    }
    void FixedUpdate() override {
        KalderApp::FixedUpdate();
        if (auto it = script.find(UpdateNumber()); it != script.end())
            for (const platform::Event& e : it->second) QueueEvent(e);
    }
    InputLog log{this};
    std::map<int64_t, std::vector<platform::Event>> script;
};

platform::Event Ev(platform::EventType t, int x = 0, int y = 0, int clicks = 0, int code = 0) {
    platform::Event e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.clicks = clicks;
    e.code = code;
    return e;
}

} // namespace

TEST(AppDemo, ARecordedDemoReplaysToTheSameWidgetCalls) {
    fs::path dir = fs::temp_directory_path() / ("orrin-demo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string demo = (dir / "run.demo").string();
    using T = platform::EventType;
    std::vector<std::string> recorded;
    {
        ScriptedApp app;
        AppOptions o;
        o.headless = true;
        o.ticks = 60;
        o.root = dir.string();
        o.demoRecord = demo;
        app.SetOptions(o);
        app.script[5] = {Ev(T::MouseMove, 100, 120)};
        app.script[10] = {Ev(T::MouseDown, 100, 120, 1), Ev(T::MouseMove, 130, 150)};
        app.script[12] = {Ev(T::MouseUp, 130, 150, 1)};
        app.script[20] = {Ev(T::MouseDown, 10, 10, -2), Ev(T::MouseUp, 10, 10, -1), Ev(T::KeyDown, 0, 0, 0, 65),
                          Ev(T::Char, 0, 0, 0, 97)};
        app.Init();
        app.Start();
        recorded = app.log.lines;
    }
    ASSERT_EQ(recorded.size(), 9u);
    EXPECT_EQ(recorded[2], "10 drag 130,150");
    std::vector<std::string> replayed;
    {
        ScriptedApp app;
        AppOptions o;
        o.headless = true;
        o.ticks = 60;
        o.root = dir.string();
        o.demoPlay = demo;
        app.SetOptions(o);
        app.Init();
        app.Start();
        replayed = app.log.lines;
    }
    EXPECT_EQ(replayed, recorded);
    fs::remove_all(dir);
}
