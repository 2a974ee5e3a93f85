#include <gtest/gtest.h>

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
} // namespace

// On the wall clock a still screen wakes the loop for every third update, which run together;
// a changing screen, and virtual time, keep one wake-up per update. No update is lost either way.
TEST(AppLoop, AStillScreenOnTheWallClockWakesForEveryThirdUpdate) {
    const struct {
        bool wall, changing;
        int mostSleeps, fewestSleeps;
    } cases[] = {{true, false, 200, 150}, {true, true, 501, 480}, {false, false, 501, 480}};
    for (const auto& c : cases) {
        LoopApp app;
        if (c.wall) {
            auto clock = std::make_unique<WallClock>();
            app.clock = clock.get();
            app.SetClock(std::move(clock));
        }
        app.MarkLoaded();
        CountingWidget w;
        w.changes = c.changing;
        w.Resize(0, 0, 10, 10);
        app.GetWidgetManager()->AddWidget(&w);
        while (app.clock->Now() <= 5000) app.Step();
        EXPECT_GE(app.updates, 499) << c.wall << c.changing;
        EXPECT_LE(app.Stats().sleepCount, c.mostSleeps) << c.wall << c.changing;
        EXPECT_GE(app.Stats().sleepCount, c.fewestSleeps) << c.wall << c.changing;
        app.GetWidgetManager()->RemoveWidget(&w);
    }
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
