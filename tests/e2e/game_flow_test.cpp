// The whole program, headless: from the title to a game and back, saving and continuing, and the
// refusal to start without its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "board/Board.h"
#include "board/BoardHost.h"
#include "e2e/E2eSupport.h"
#include "graphics/ImageLoader.h"

namespace fs = std::filesystem;

namespace Kalder::e2e {
namespace {

// A single default Layout supplies the screen positions that every scheduled click in these tests
// aims at, so the helpers and the tests agree on where each button is.
const Layout kAt;

// The Yes button's position in the quit dialog depends on the height of the dialog button picture,
// so that height is read from the runtime images; if the picture cannot be loaded, 36 is used
// instead.
int DialogButtonHeight() {
    auto image = LoadImageFile(std::string(ORRIN_RUNTIME_DIR) + "/images/dbutton");
    return image ? image->height : 36;
}

// Title, then the selection screen, then the button at (x, y), then the dialog's first choice
// (Easy for a new game, the only saved game for Continue): a few updates apart.
void EnterGame(GameRun& run, int x, int y) {
    // The clicks are only scheduled here, at updates 20, 60 and 75, and are played once the run
    // starts; a Continue click is recognised only by exact coordinates.
    run.Click(20, kAt.playX, kAt.playY);
    run.Click(60, x, y);
    if (x == kAt.continueX && y == kAt.continueY)
        run.Click(75, kAt.onlySaveX, kAt.onlySaveY);
    else
        run.Click(75, kAt.easyX, kAt.easyY);
}

// The Yes click comes 20 updates after the corner Quit click, so the quit dialog has time to open
// before it is answered.
void QuitToMenu(GameRun& run, int64_t update) {
    run.Click(update, kAt.cornerQuitX, kAt.cornerQuitY);
    run.Click(update + 20, kAt.QuitYesX(), kAt.QuitYesY(DialogButtonHeight()));
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each piece whose kind lies in 0 to 12 adds 1, because the comparison yields true or false and
// that is added as 1 or 0.
int AnimalsIn(const SavedGame& g) {
    int n = 0;
    for (const SavedPiece& p : g.pieces) n += p.kind >= 0 && p.kind < 13;
    return n;
}

// A host for a board used only to ask which pairs of a saved grid have a clear path.
class ScratchHost : public BoardHost {
public:
    // Every callback does nothing and every query returns a fixed answer: focus is on, hints are
    // on, the tutorial is off and the time is 0. This lets a Board run its path search with no
    // program around it.
    void PlaySample(int) override {}
    void ShowModeHelp(int) override {}
    void ShowTutorialDialog() override {}
    void ShowLevelSummary() override {}
    void ShowGameOver() override {}
    bool SummaryShown() const override { return false; }
    bool GameOverShown() const override { return false; }
    bool FocusState() const override { return true; }
    uint32_t Milliseconds() const override { return 0; }
    void CloseLevelSummary() override {}
    void ShowSelectionScreen(bool) override {}
    bool HintsOn() const override { return true; }
    bool TutorialOn() const override { return false; }
    std::string SavedGamePath(int) const override { return {}; }  // it never saves
    // The session that PlayablePairs hands to the Board together with this host.
    GameSession session;
};

// Both ends of a move; c1 and c2 come from index/9 and r1 and r2 from index%9, the same split used
// to place the saved pieces.
struct Pair {
    int c1, r1, c2, r2;
};

// Up to `count` pairs to play one after the other on the saved grid.
std::vector<Pair> PlayablePairs(const SavedGame& saved, int count) {
    ScratchHost host;
    // The false argument is passed to the Board constructor as it stands.
    Board board(&host, host.session, false);
    board.CreateEmptyGrid();
    // Saved piece k goes to column k/9 and row k%9. offsetY is set to 0 so each piece sits in its
    // cell and the path check sees the grid at rest.
    for (int k = 0; k < SavedGame::kPieces; ++k) {
        Piece* p = board.At(k / 9, k % 9);
        p->kind = saved.pieces[size_t(k)].kind;
        p->offsetY = 0;
    }
    std::vector<Pair> pairs;
    // This is a greedy search. Each pass takes the first pair a<b in index order with the same
    // animal kind and a clear path, then empties both cells. Later passes therefore see the grid
    // as it is after the earlier moves, so the pairs can be clicked in order. If a pass finds
    // nothing, fewer than `count` pairs are returned.
    while (int(pairs.size()) < count) {
        bool found = false;
        for (int a = 0; a < 81 && !found; ++a)
            for (int b = a + 1; b < 81 && !found; ++b) {
                Piece* p = board.At(a / 9, a % 9);
                Piece* q = board.At(b / 9, b % 9);
                if (!p->IsAnimal() || p->kind != q->kind || !board.HasClearPath(p, q)) continue;
                pairs.push_back({a / 9, a % 9, b / 9, b % 9});
                p->kind = q->kind = Kind::Empty;
                found = true;
            }
        if (!found) break;
    }
    return pairs;
}

// Run with seed 7 and stopped at update 800, after the quit at 700 and its Yes at 720.
TEST(GameFlow, NewActionGameIsSavedOnQuitAndContinues) {
    GameRun run("flow");
    run.WriteSettings("ShowTutorial=0\n");

    // A new Action game, left through the corner Quit button.
    EnterGame(run, kAt.actionX, kAt.actionY);
    QuitToMenu(run, 700);
    RunResult first = run.Run(7, 800);
    ASSERT_TRUE(first.exitedNormally) << first.errors;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    std::optional<SavedGame> saved = run.LoadSave(0);
    ASSERT_TRUE(saved) << "no Action save after quitting to the menu";
    EXPECT_EQ(saved->gameType, 1);
    EXPECT_EQ(saved->level, 1);
    EXPECT_EQ(saved->score, 0);
    // A new Action game is saved to slot 0 only; slots 1 and 2 stay empty.
    EXPECT_FALSE(run.LoadSave(1));
    EXPECT_FALSE(run.LoadSave(2));
    const int animals = AnimalsIn(*saved);
    ASSERT_GT(animals, 10);

    // Continue it, rescue pairs by clicks, quit again: the save holds the progress.
    std::vector<Pair> pairs = PlayablePairs(*saved, 3);
    ASSERT_EQ(pairs.size(), 3u);
    // The first run's scheduled events are dropped, so the second run holds only the Continue and
    // the moves below.
    run.ClearDemo();
    EnterGame(run, kAt.continueX, kAt.continueY);
    int64_t u = 500;
    run.Move(u - 20, CellX(pairs[0].c1) + 25, CellY(pairs[0].r1) + 25);
    run.Screenshot(u - 5, "hover.png");
    // The three pairs start at updates 500, 700 and 900, which leaves u at 1100. The quit follows
    // at 1400 and the run ends at 1500.
    for (const Pair& p : pairs) {
        run.Click(u, CellX(p.c1) + 25, CellY(p.r1) + 25);
        run.Move(u + 5, CellX(p.c2) + 25, CellY(p.r2) + 25);
        run.Click(u + 10, CellX(p.c2) + 25, CellY(p.r2) + 25);
        u += 200;
    }
    run.Screenshot(708, "trail.png");
    run.Screenshot(720, "walking.png");
    run.Screenshot(760, "flying.png");
    run.Screenshot(920, "combo.png");
    QuitToMenu(run, u + 300);
    RunResult second = run.Run(8, u + 400);
    ASSERT_TRUE(second.exitedNormally) << second.errors;
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    std::optional<SavedGame> resumed = run.LoadSave(0);
    ASSERT_TRUE(resumed) << "the continued game was not saved again";
    // Three rescued pairs take away exactly six animals.
    EXPECT_EQ(AnimalsIn(*resumed), animals - 6);
    EXPECT_GT(resumed->score, 0);
}

TEST(GameFlow, ClosingTheProgramKeepsTheGameAndTheSettings) {
    GameRun run("close");
    run.WriteSettings("ShowTutorial=0\nShowHints=0\nLastScoreName=Noah\n");
    EnterGame(run, kAt.strategyX, kAt.strategyY);
    // The window is closed at update 400 with no quit dialog, and the Strategy game is still
    // expected in slot 1 with gameType 3.
    run.Event("400 close");
    RunResult r = run.Run(3, 1000);
    ASSERT_TRUE(r.exitedNormally) << r.errors;
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::optional<SavedGame> saved = run.LoadSave(1);
    ASSERT_TRUE(saved) << "closing the window lost the Strategy game";
    EXPECT_EQ(saved->gameType, 3);
    std::string settings = run.ReadSettings();
    // The settings file is written again on exit, and each value given at the start must survive
    // unchanged.
    EXPECT_NE(settings.find("ShowHints=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ShowTutorial=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("LastScoreName=Noah"), std::string::npos) << settings;
}

// A full disk when the continued game is saved again: the player hears of it (standard error and
// the exit code, headless) and the last good save is still there to continue.
TEST(GameFlow, AFailedSaveIsReportedAndTheLastGoodSaveStays) {
    GameRun run("fullsave");
    run.WriteSettings("ShowTutorial=0\n");
    EnterGame(run, kAt.actionX, kAt.actionY);
    QuitToMenu(run, 700);
    RunResult first = run.Run(7, 800);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const std::string before = ReadFileBytes(run.Root() / "data/savegame0.dat");
    // A first save of 7961 bytes is larger than the 4000-byte limit set below, so the second save
    // cannot fit. The bytes kept here are compared afterwards.
    ASSERT_EQ(before.size(), 7961u);

    run.ClearDemo();
    EnterGame(run, kAt.continueX, kAt.continueY);
    QuitToMenu(run, 500);
    run.LimitFileSize(4000);
    RunResult second = run.Run(8, 700);
    ASSERT_TRUE(second.exitedNormally) << second.errors;
    // A save that fails must show up as a nonzero exit code, because a headless run has no dialog
    // to tell the player.
    EXPECT_NE(second.exitCode, 0) << "a lost save was reported as success";
    EXPECT_NE(second.errors.find("The game could not be saved to " + (run.Root() / "data/savegame0.dat").string()),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(ReadFileBytes(run.Root() / "data/savegame0.dat"), before);
}

// A font the title cannot draw with ends the program like a missing picture, naming the file.
TEST(GameFlow, AFontDescriptorThatCannotBeUsedStopsTheProgram) {
    // Captureless lambdas convert to plain function pointers, so each case spoils the font
    // descriptor in its own way.
    const struct {
        const char* what;
        void (*spoil)(const fs::path& file);
    } cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc).close(); }},
        {"broken", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "Bogus one two;\n"; }},
        {"a link to endless zeros",
         [](const fs::path& f) {
             fs::remove(f);
             // /dev/zero never ends, so the program must give up on this file within 300 updates
             // instead of reading forever.
             fs::create_symlink("/dev/zero", f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh GameRun, so one spoiled file cannot carry over into the next
        // case.
        GameRun run("font");
        const fs::path font = run.Root() / "data/fontsmall.txt";
        c.spoil(font);
        RunResult r = run.Run(1, 300);
        ASSERT_TRUE(r.exitedNormally) << "the program crashed: " << r.errors;
        EXPECT_NE(r.exitCode, 0) << "the title waited for a font that never came";
        EXPECT_NE(r.errors.find(font.string()), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("FATAL ERROR"), std::string::npos) << r.errors;
    }
}

TEST(GameFlow, AMissingPictureStopsTheProgramWithAFatalError) {
    GameRun run("missing");
    // Every file named "frame" is removed, whatever its extension.
    for (const auto& entry : fs::directory_iterator(run.Root() / "images"))
        if (entry.path().stem() == "frame") fs::remove(entry.path());
    RunResult r = run.Run(1, 200);
    ASSERT_TRUE(r.exitedNormally) << "the program crashed: " << r.errors;
    EXPECT_NE(r.exitCode, 0) << "a fatal error was reported as success";
    // The error names the picture with a backslash separator, written as "\\" in this literal.
    EXPECT_NE(r.errors.find("Failed to load images\\frame"), std::string::npos) << r.errors;
}

TEST(GameFlow, AMissingSoundStopsTheProgramWithAFatalError) {
    GameRun run("nosound");
    for (const auto& entry : fs::directory_iterator(run.Root() / "sounds"))
        if (entry.path().stem() == "warning") fs::remove(entry.path());
    RunResult r = run.Run(1, 300, true);
    ASSERT_TRUE(r.exitedNormally) << "the program crashed: " << r.errors;
    // If there is no sound loading error at all, no sound device was found, so the test is skipped
    // instead of failing. Only when sounds were loaded is the missing warning sound checked.
    if (r.errors.find("Failed to load sounds") == std::string::npos)
        GTEST_SKIP() << "no sound device in this environment: " << r.errors;
    EXPECT_NE(r.errors.find("Failed to load sounds\\warning"), std::string::npos) << r.errors;
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
} // namespace Kalder::e2e
