// Whole games without a mouse: one with the keyboard alone, one with a gamepad alone. Each is
// played in-process by a player that only sees the screen's state and only presses keys (or pad
// buttons), recorded as a demo as it goes: title, an Action level cleared, quitting to the menu, a
// Puzzle swap, the game over and a name recorded. The recorded demo is then replayed by the
// program itself, which must leave the same high scores and saved games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <tuple>
#include <fstream>
#include <sstream>

#include "board/Board.h"
#include "e2e/E2eSupport.h"
#include "framework/Keys.h"
#include "framework/WidgetManager.h"
#include "game/OrrinApp.h"

namespace fs = std::filesystem;

namespace Kalder::e2e {
namespace {

using platform::Event;
using platform::EventType;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

enum class Input { Keyboard, Pad };
enum class Act { Up, Down, Left, Right, Press, Back, Options };

// The player: presses what a person at the keyboard or with a pad would, with a short wait after
// each press, and counts them.
class Player {
public:
    Player(GameRun& run, Input input, uint32_t seed, const fs::path& demo) : input_(input) {
        ::setenv("XDG_CONFIG_HOME", run.Config().c_str(), 1);
        AppOptions options;
        options.headless = true;
        options.seed = seed;
        options.root = run.Root().string();
        options.demoRecord = demo.string();
        app_ = std::make_unique<OrrinApp>();
        app_->SetOptions(options);
        app_->Init();
        app_->LoadResourcesHere();
    }
    ~Player() {
        app_->Shutdown();
        app_.reset();
    }

    OrrinApp& App() { return *app_; }
    int Presses() const { return presses_; }

    // Passes of the main loop (events, then an update or a drawing) until `updates` updates ran.
    void Wait(int updates) {
        const int64_t until = app_->UpdateNumber() + updates;
        while (app_->UpdateNumber() < until) {
            app_->PumpMessages();
            app_->ProcessMessageQueue();
            app_->RunLoopStep();
        }
    }
    template <class Done>
    bool WaitFor(int limit, Done done) {
        for (int i = 0; i < limit && !done(); ++i) Wait(1);
        return done();
    }

    void Do(Act act) {
        ++presses_;
        if (input_ == Input::Keyboard) {
            const int code = act == Act::Up      ? Key::Up
                             : act == Act::Down  ? Key::Down
                             : act == Act::Left  ? Key::Left
                             : act == Act::Right ? Key::Right
                             : act == Act::Press ? Key::Enter
                             : act == Act::Back  ? Key::Escape
                                                 : Key::Menu;
            KeyTap(code);
        } else {
            const int button = act == Act::Up      ? platform::PadUp
                               : act == Act::Down  ? platform::PadDown
                               : act == Act::Left  ? platform::PadLeft
                               : act == Act::Right ? platform::PadRight
                               : act == Act::Press ? platform::PadA
                               : act == Act::Back  ? platform::PadB
                                                   : platform::PadStart;
            Send(EventType::PadButton, button, 1);
            Wait(2);
            Send(EventType::PadButton, button, 0);
            Wait(3);
        }
    }
    void KeyTap(int code) {
        Send(EventType::KeyDown, code, 0);
        Wait(2);
        Send(EventType::KeyUp, code, 0);
        Wait(3);
    }
    void Ctrl(int letter) {
        ++presses_;
        Send(EventType::KeyDown, Key::Control, 0);
        Wait(1);
        KeyTap(letter);
        Send(EventType::KeyUp, Key::Control, 0);
        Wait(2);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            ++presses_;
            Send(EventType::Char, static_cast<unsigned char>(c), 0);
            Wait(3);
        }
    }

    // Moves the board's cursor onto a cell, one arrow at a time.
    void CursorTo(int col, int row) {
        Board* b = app_->GetBoard();
        while (b->View().cursor.col != col || b->View().cursor.row != row) {
            const auto& c = b->View().cursor;
            Do(c.col < col ? Act::Right : c.col > col ? Act::Left : c.row < row ? Act::Down : Act::Up);
        }
    }

private:
    void Send(EventType type, int code, int value) {
        Event e;
        e.type = type;
        e.code = code;
        e.value = value;
        app_->QueueEvent(e);
    }

    Input input_;
    std::unique_ptr<OrrinApp> app_;
    int presses_ = 0;
};

// Two animals of a kind with a clear path, the first found from the top left; false for none.
bool FindPair(Board& b, int& c1, int& r1, int& c2, int& r2) {
    for (int a = 0; a < kGridSize * kGridSize; ++a)
        for (int z = a + 1; z < kGridSize * kGridSize; ++z) {
            Piece* p = b.At(a % kGridSize, a / kGridSize);
            Piece* q = b.At(z % kGridSize, z / kGridSize);
            if (!p->IsPlayable() || !q->IsPlayable() || p->kind != q->kind || !b.HasClearPath(p, q)) continue;
            c1 = a % kGridSize, r1 = a / kGridSize, c2 = z % kGridSize, r2 = z / kGridSize;
            return true;
        }
    return false;
}

// A neighbour swap that lines up three of a kind; false for none.
bool FindSwap(Board& b, int& col, int& row, Act& toward) {
    auto kind = [&](int c, int r, int sc, int sr, int tc, int tr) {
        if (c == sc && r == sr) return b.At(tc, tr)->kind;
        if (c == tc && r == tr) return b.At(sc, sr)->kind;
        return b.At(c, r)->kind;
    };
    auto lineAt = [&](int c, int r, int sc, int sr, int tc, int tr) {
        const int k = kind(c, r, sc, sr, tc, tr);
        if (!Kind::IsAnimal(k)) return false;
        for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
            int n = 1;
            for (int s = 1; InGrid(c + s * dc, r + s * dr) && kind(c + s * dc, r + s * dr, sc, sr, tc, tr) == k; ++s) ++n;
            for (int s = 1; InGrid(c - s * dc, r - s * dr) && kind(c - s * dc, r - s * dr, sc, sr, tc, tr) == k; ++s) ++n;
            if (n >= 3) return true;
        }
        return false;
    };
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) {
            if (!b.At(c, r)->IsPlayable()) continue;
            for (auto [dc, dr, act] : {std::tuple{1, 0, Act::Right}, std::tuple{0, 1, Act::Down}}) {
                const int tc = c + dc, tr = r + dr;
                if (!InGrid(tc, tr) || !b.At(tc, tr)->IsPlayable()) continue;
                if (lineAt(c, r, c, r, tc, tr) || lineAt(tc, tr, c, r, tc, tr)) {
                    col = c, row = r, toward = act;
                    return true;
                }
            }
        }
    return false;
}

struct Played {
    int64_t updates = 0;
    int pressesToFirstPair = 0;
};

// The whole game; every step the player takes is checked as it goes.
Played PlayWholeGame(Player& p, Input input, const std::string& name) {
    Played result;
    OrrinApp& app = p.App();
    p.Wait(10);
    p.Do(Act::Press); // "CLICK HERE TO PLAY!"
    EXPECT_TRUE(app.SelectionScreen());
    p.Do(Act::Press); // Action
    p.Do(Act::Press); // Easy
    EXPECT_TRUE(app.GetBoard());
    EXPECT_TRUE(app.FindDialog(DialogId::Tutorial));
    p.Do(Act::Press); // READY
    EXPECT_EQ(app.DialogCount(), 0);

    // Action level 1, cleared pair by pair.
    Board* board = app.GetBoard();
    if (!board) return result;
    EXPECT_TRUE(p.WaitFor(2000, [&] { return board->View().flow.state == BoardState::Playing; }));
    int pairs = 0;
    for (int tries = 0; tries < 400 && !app.SummaryScreen(); ++tries) {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (board->View().flow.state != BoardState::Playing || !FindPair(*board, c1, r1, c2, r2)) {
            p.Wait(20);
            continue;
        }
        const int saved = app.session.animalsSaved;
        p.CursorTo(c1, r1);
        p.Do(Act::Press);
        p.CursorTo(c2, r2);
        p.Do(Act::Press);
        EXPECT_TRUE(p.WaitFor(400, [&] { return app.session.animalsSaved > saved; })) << "the pair walks to the ark";
        if (++pairs == 1) result.pressesToFirstPair = p.Presses();
    }
    EXPECT_TRUE(p.WaitFor(3000, [&] { return app.SummaryScreen() != nullptr; })) << "level 1 cleared";
    p.Wait(50);
    p.Do(Act::Press); // "START THE NEXT LEVEL"
    EXPECT_FALSE(app.SummaryScreen());
    EXPECT_EQ(app.session.level, 2);

    // Back to the menu, the game saved: Ctrl+Q on the keyboard, B twice (pause, then quit) on a pad.
    p.Wait(100);
    if (input == Input::Keyboard) {
        p.Ctrl('Q');
    } else {
        p.Do(Act::Back);
        EXPECT_TRUE(app.GetBoard() && app.GetBoard()->PausedByKey());
        p.Do(Act::Back);
    }
    EXPECT_TRUE(app.FindDialog(DialogId::Quit));
    p.Do(Act::Left); // from NO to YES
    p.Do(Act::Press);
    EXPECT_TRUE(app.SelectionScreen());
    EXPECT_TRUE(app.SavedGameExists(0));

    // A Puzzle game: one swap by keys, then play on until the flood.
    p.Do(Act::Down);
    p.Do(Act::Down);
    p.Do(Act::Press); // Puzzle
    p.Do(Act::Press); // Easy
    EXPECT_TRUE(app.FindDialog(DialogId::ModeHelp));
    p.Do(Act::Press); // OK, the Puzzle help read
    board = app.GetBoard();
    if (!board) {
        ADD_FAILURE() << "no Puzzle game";
        return result;
    }
    EXPECT_TRUE(p.WaitFor(2000, [&] { return board->View().flow.state == BoardState::Playing; }));
    int col = 0, row = 0;
    Act toward = Act::Right;
    EXPECT_TRUE(FindSwap(*board, col, row, toward));
    const int score = app.session.score;
    p.CursorTo(col, row);
    p.Do(Act::Press);
    p.Do(toward);
    EXPECT_TRUE(p.WaitFor(300, [&] { return app.session.score > score; })) << "the swap made a row";

    EXPECT_TRUE(p.WaitFor(90000, [&] { return app.FindDialog(DialogId::RecordScore) != nullptr; })) << "game over";
    if (input == Input::Keyboard) {
        p.Type(name);
        p.Do(Act::Press); // Enter records
    } else {
        p.Do(Act::Press); // A takes the name offered
    }
    EXPECT_FALSE(app.FindDialog(DialogId::RecordScore));
    p.Wait(100);
    p.Do(Act::Press); // "Return to Main Menu"
    EXPECT_TRUE(app.SelectionScreen());
    p.Wait(20);
    result.updates = app.UpdateNumber();
    return result;
}

struct Case {
    const char* name;
    Input input;
    uint32_t seed;
    const char* settings; // the name a pad player can only accept
    const char* scoreName;
};

class KeysGameTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeysGameTest, AWholeGameWithoutAMouseReplaysFromItsDemo) {
    const Case& c = GetParam();
    GameRun live(std::string("keys-live-") + c.name), replay(std::string("keys-replay-") + c.name);
    const fs::path demoData = fs::path(ORRIN_TEST_DATA) / "demos";
    for (GameRun* run : {&live, &replay}) {
        fs::copy_file(demoData / "low_hiscores.dat", run->Root() / "hiscores.dat", fs::copy_options::overwrite_existing);
        run->WriteSettings(c.settings);
    }
    const fs::path demo = live.Root() / "played.txt";
    Played played;
    {
        Player player(live, c.input, c.seed, demo);
        played = PlayWholeGame(player, c.input, c.scoreName);
    }
    const std::string demoText = Slurp(demo);
    EXPECT_EQ(demoText.find(" down "), std::string::npos) << "no mouse";
    EXPECT_EQ(demoText.find(c.input == Input::Pad ? "key" : " pad "), std::string::npos) << "one kind of input";
    const std::string scores = Slurp(live.Root() / "hiscores.dat");
    EXPECT_NE(scores.find(c.scoreName), std::string::npos) << "the name is in the table";
    std::cout << c.name << ": " << played.pressesToFirstPair << " presses from the title to the first pair, "
              << played.updates << " updates\n";

    replay.AppendDemoFile(demo);
    RunResult r = replay.Run(c.seed, played.updates);
    ASSERT_TRUE(r.exitedNormally) << r.errors;
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    for (const std::string file : {"hiscores.dat", "data/savegame0.dat", "data/savegame1.dat", "data/savegame2.dat"}) {
        ASSERT_EQ(fs::exists(live.Root() / file), fs::exists(replay.Root() / file)) << file;
        if (fs::exists(live.Root() / file)) {
            EXPECT_TRUE(Slurp(live.Root() / file) == Slurp(replay.Root() / file)) << file << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, KeysGameTest,
                         ::testing::Values(Case{"keyboard", Input::Keyboard, 4, "", "Kira Keys"},
                                           Case{"gamepad", Input::Pad, 6, "LastScoreName=Pat Pad\n", "Pat Pad"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Kalder::e2e
