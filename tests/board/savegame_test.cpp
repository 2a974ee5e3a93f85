// Saved games: the file layout byte by byte, round trips of played games, and refused files.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "board/SavedGame.h"
#include "framework/Random.h"
#include "platform/HostileFiles.h"

namespace Kalder::test {
namespace {

namespace fs = std::filesystem;

// Where two byte strings first differ ("same" when equal), for short failure messages.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // When one string is a prefix of the other, the byte reported is the length of the shorter
    // one.
    if (a == b) return "same";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size());
}

std::string ReadBytes(const std::string& path) {
    // Reads the whole file as raw bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // trunc throws away whatever the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Writes v little endian, low byte first, so Put32(b, 0, 2) stores 02 00 00 00; b must already be
// long enough to hold it.
void Put(std::string& b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
void Put32(std::string& b, size_t at, int32_t v) { Put(b, at, uint32_t(v), 4); }
int32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // Rebuilds a little-endian word and reads its bits as signed, so FF FF FF FF comes back as -1.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return int32_t(v);
}

// A file laid out field by field at the offsets of the format's tables.
std::string FixtureFile() {
    // 7961 bytes: 8 leading bytes, 2496 of random state, a 184-byte header, 81 pieces of 65 bytes
    // each and 8 closing bytes, the same sum the layout test checks.
    std::string b(7961, '\0');
    // The first word is the version, where 1 and 3 are refused below, and the second is the random
    // state's length.
    Put32(b, 0, 2);
    Put32(b, 4, 2496);
    // Random-state word i is 7i + 1, so word 1 reads back as 8 after resuming.
    for (int i = 0; i < 624; ++i) Put32(b, 8 + size_t(i) * 4, i * 7 + 1);
    b[2504] = 1; // gravity
    // Tests read some of these back: 2505 as the game type, 2509 as the water, 2513 as the board
    // state, 2517 as the tick counter, 2676 as the level and 2680 as the difficulty; the rest only
    // have to pass the loader and come back unchanged.
    const std::pair<size_t, int32_t> ints[] = {
        {2505, 3},     {2509, 311}, {2513, 1},   {2517, 12345}, {2521, 12000}, {2525, 12300}, {2529, 777},
        {2541, 12310}, {2552, 2},   {2556, 3},   {2560, 98},    {2564, 0},     {2568, 400},   {2572, 100},
        {2576, 65},    {2580, 200}, {2584, 40},  {2588, 0},     {2592, 5},     {2596, 2},     {2600, 1},
        {2604, 2},     {2608, 3},   {2612, 10},  {2616, 2},     {2620, 4},     {2624, 85},    {2628, -1},
        {2632, 120},   {2636, 1},   {2640, 0},   {2644, -1},    {2648, 0},     {2652, 1},     {2657, 60},
        {2661, 0},     {2665, 7},   {2669, 1},   {2676, 6},     {2680, 4},     {2684, 10},
    };
    for (auto [at, v] : ints) Put32(b, at, v);
    b[2545] = 1; // showGetReady
    b[2551] = 1; // warningFlash
    // Pieces are stored column by column from byte 2688, 65 bytes each, with piece k at column k /
    // 9 and row k % 9.
    for (int k = 0; k < 81; ++k) {
        const size_t at = 2688 + size_t(k) * 65;
        const int col = k / 9, row = k % 9;
        b[at + 1] = k == 40; // hinted
        Put32(b, at + 2, col);
        Put32(b, at + 6, 255);
        // The kind sits at offset 11; piece 10 is at column 1, row 1, where (1 + 1) % 3 is not 0,
        // so it gets (5 + 1) % 9 = 6.
        Put32(b, at + 11, (col + row) % 3 == 0 ? 14 : (col * 5 + row) % 9);
        Put32(b, at + 16, col);
        Put32(b, at + 20, row);
        Put32(b, at + 25, row);
        // Doubles and floats are stored as their raw bits; x at offset 45 and y at offset 53 hold
        // the cell's CellX and CellY.
        Put(b, at + 29, std::bit_cast<uint64_t>(50.0), 8);
        Put32(b, at + 37, 1);
        Put(b, at + 45, std::bit_cast<uint32_t>(float(CellX(col))), 4);
        Put32(b, at + 49, 0);
        Put(b, at + 53, std::bit_cast<uint32_t>(float(CellY(row))), 4);
        // Only piece 7, at column 0 and row 7, gets an offsetY of -20.
        Put32(b, at + 57, k == 7 ? -20 : 0);
        Put32(b, at + 61, 0);
    }
    // 7953 holds the score, which reads back as 4321.
    Put32(b, 7953, 4321);
    Put32(b, 7957, 4300);
    return b;
}

class SaveTest : public testing::Test {
protected:
    std::string Path(int slot) const { return host.SavedGamePath(slot); }
    ScratchHost host;
};

TEST_F(SaveTest, TheFileLayoutMatchesItsTablesByteForByte) {
    const std::string file = FixtureFile();
    std::string why;
    // On failure, why receives the reason, and the assert prints it.
    auto saved = SavedGame::Parse(file, &why);
    ASSERT_TRUE(saved) << why;
    EXPECT_TRUE(saved->gravity);
    EXPECT_EQ(saved->gameType, 3);
    EXPECT_EQ(saved->waterY, 311);
    EXPECT_EQ(saved->tickCounter, 12345);
    EXPECT_EQ(saved->glowDir, -1);
    EXPECT_EQ(saved->orrinAnim, 60);
    EXPECT_EQ(saved->effectiveLevel, 10);
    EXPECT_EQ(saved->pieces[40].hinted, true);
    EXPECT_EQ(saved->pieces[7].offsetY, -20);
    EXPECT_EQ(saved->pieces[10].kind, (1 * 5 + 1) % 9);
    EXPECT_FLOAT_EQ(saved->pieces[80].x, float(CellX(8)));
    EXPECT_EQ(saved->score, 4321);
    // Serialize must reproduce every byte, so any field the parser drops or moves shows up as a
    // difference here.
    EXPECT_EQ(FirstDifference(saved->Serialize(), file), "same"); // and back, every byte in place
    EXPECT_EQ(SavedGame::kHeaderBytes, 184);
    EXPECT_EQ(8 + 2496 + SavedGame::kHeaderBytes + 81 * SavedGame::kPieceBytes + 8, 7961);
}

TEST_F(SaveTest, TheFixtureFileOnDiskIsTheOneBuiltHere) {
    // The data file on disk must be kept in step with FixtureFile.
    EXPECT_EQ(FirstDifference(ReadBytes(std::string(ORRIN_TEST_DATA) + "/savegame_strategy.dat"), FixtureFile()),
              "same");
}

TEST_F(SaveTest, AFixtureFileResumesAsTheGameItDescribes) {
    // Slot 1 is where a Strategy game saves, as the round-trip test checks.
    WriteBytes(Path(1), FixtureFile());
    ProcessRandom::Seed(3);
    host.session.gameType = GameType::Strategy;
    // Constructing the board with true loads the slot that belongs to the session's game type.
    Board b(&host, host.session, true);
    EXPECT_EQ(ReadBytes(Path(1)), FixtureFile()); // kept until a new save replaces it or the game ends
    EXPECT_EQ(host.session.level, 6);
    EXPECT_EQ(host.session.difficulty, 4);
    EXPECT_EQ(host.session.score, 4321);
    EXPECT_EQ(Parts(b).flow.state, BoardState::Playing);
    EXPECT_EQ(b.updateCount, 12345);
    EXPECT_EQ(Parts(b).water.y, 311);
    // Word 1 of the fixture's random state is 7 * 1 + 1.
    EXPECT_EQ(BoardTestAccess::Random(b).Words()[1], 8u);
    // Column 1, row 1 is piece 10, whose kind is 6.
    EXPECT_EQ(b.At(1, 1)->kind, 6);
    EXPECT_EQ(b.At(0, 7)->offsetY, -20);
    // The fixture's showGetReady flag is why one GetReady sample plays.
    EXPECT_EQ(host.Count(Sample::GetReady), 1);
    EXPECT_EQ(FirstDifference(b.Capture().Serialize(), FixtureFile()), "same");
}

// Plays a game of the given type for a while with random presses, then saves and resumes it.
TEST_F(SaveTest, PlayedGamesComeBackExactlyAsTheyWereSaved) {
    int checked = 0;
    // The 24 seeds cycle through the four types six times each, and difficulty and level vary with
    // seed % 3.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        ProcessRandom::Seed(seed);
        const int types[4] = {GameType::Action, GameType::Strategy, GameType::Puzzle, GameType::Stampede};
        const int type = types[seed % 4];
        ScratchHost play;
        std::unique_ptr<Board> b;
        if (type == GameType::Stampede) {
            play.session.level = 3; // level 4 of an Action game
            b = std::make_unique<Board>(&play, play.session, false);
        } else {
            b = MakeBoard(play, type, int(seed % 3) * 4, 1 + int(seed % 3));
        }
        Parts(*b).flow.paused = false;
        // A random run of 300 to 1799 ticks, so the games stop in varied states.
        const int ticks = 300 + Random(1500);
        for (int t = 0; t < ticks && !play.summaryShown && !play.gameOverShown; ++t) {
            RunTicks(*b, play, 1);
            // On every 7th tick the pointer moves, presses and releases at a random cell.
            if (t % 7 == 0) {
                int c = Random(9), r = Random(9);
                b->MouseMove(PX(c), PY(r));
                b->MouseDown(PX(c), PY(r), 1);
                b->MouseUp(PX(c), PY(r));
            }
        }
        // Games that ended during play are skipped.
        if (play.summaryShown || play.gameOverShown) continue;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " type " << type);
        const int slot = play.session.SaveSlot();
        EXPECT_EQ(slot, type == GameType::Strategy ? 1 : type == GameType::Puzzle ? 2 : 0);
        // The state is captured before SaveGame so the file can be compared with the game as it
        // stood.
        const std::string before = b->Capture().Serialize();
        ASSERT_TRUE(b->SaveGame(slot));
        const std::string file = ReadBytes(play.SavedGamePath(slot));
        ASSERT_EQ(file.size(), 7961u);
        ASSERT_EQ(FirstDifference(file, before), "same");
        EXPECT_EQ(Get32(file, 2505), type);
        // Byte 2673 is 1 only for a Stampede save.
        EXPECT_EQ(file[2673], type == GameType::Stampede ? 1 : 0);

        ScratchHost resume;
        // Removes the fresh folder that ScratchHost made for resume before pointing resume at
        // play's folder.
        fs::remove_all(resume.saveDir);
        resume.saveDir = play.saveDir; // the same folder: the next run of the program
        // A Stampede is resumed with the session set to Action, and the checks below confirm that
        // the loader turns it back into a Stampede.
        resume.session.gameType = type == GameType::Stampede ? GameType::Action : type;
        Board again(&resume, resume.session, true);
        resume.saveDir.clear(); // the folder belongs to `play`
        EXPECT_EQ(FirstDifference(again.Capture().Serialize(), file), "same");
        EXPECT_TRUE(resume.problems.empty()) << resume.problems.front();
        EXPECT_EQ(resume.session.gameType, type);
        EXPECT_EQ(resume.session.score, play.session.score);
        EXPECT_EQ(resume.session.level, play.session.level);
        EXPECT_EQ(resume.session.bonusRound, type == GameType::Stampede);
        if (type == GameType::Stampede) {
            EXPECT_EQ(resume.session.savedGameType, GameType::Action);
        }
        // The file stays until a new save replaces it or the game ends, so nothing is lost meanwhile.
        EXPECT_EQ(ReadBytes(play.SavedGamePath(slot)), file);
        // The resumed game goes on.
        RunTicks(again, resume, 200);
        ++checked;
    }
    // At least half of the seeds must reach a save for the test to mean anything.
    EXPECT_GE(checked, 12);
}

// Whatever a game can reach, its own loader takes back: the update counter and the stamps taken
// from it, which only grow, so a long enough game reaches any non-negative value; and scores pushed
// to the cap by each way of scoring, with the shown score catching up with them.
TEST_F(SaveTest, FieldsAtTheirExtremesComeBackFromTheFile) {
    struct Case {
        const char* name;
        int32_t counters; // the update counter, and the stamps and frame clocks taken from it
        // If set, drives the session's score to an extreme before saving; null leaves the score as
        // the board started it.
        void (*score)(GameSession&);
    };
    // The "huge score" case below shows that 2147483647 is refused, so each scoring case checks
    // that the cap stops at a value the loader accepts.
    const Case cases[] = {
        {"counters at zero", 0, nullptr},
        {"counters past a billion", 1000000001, nullptr},
        {"the largest counters", 2147483647, nullptr},
        {"nothing scored", 0, [](GameSession& s) { s.score = s.shownScore = 0; }},
        {"play at the cap", 0, [](GameSession& s) { s.AddScore(5000000000LL); }},
        {"a speed bonus past the cap", 0,
         [](GameSession& s) {
             s.score = 1999999999;
             s.AddSpeedBonus(2 * 500);
         }},
        {"a summary's bonus animals past the cap", 0,
         [](GameSession& s) {
             s.score = 1999999000;
             s.CountBonusAnimals(9 * 81);
             s.CollectSummaryBonus();
         }},
        {"the shown score caught up at the cap", 0,
         [](GameSession& s) {
             s.score = 1999999990;
             s.AddSpeedBonus(400);
             s.shownScore = 1999999000;
             for (int i = 0; i < 100; ++i) s.CountShownScore();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessRandom::Seed(6);
        ScratchHost play;
        auto b = MakeBoard(play, GameType::Action);
        // The stamps are set to the counter and the frame clocks to counter / 4, / 8 and / 12; for
        // 2147483647 that gives 536870911, 268435455 and 178956970.
        b->updateCount = c.counters;
        BoardParts& parts = Parts(*b);
        parts.weather.lastThunderTick = parts.pointer.lastClickTick = parts.pointer.lastActivityTick = c.counters;
        parts.clocks.frame4 = c.counters / 4;
        parts.clocks.frame8 = c.counters / 8;
        parts.clocks.frame12 = c.counters / 12;
        if (c.score) c.score(play.session);
        ASSERT_TRUE(b->SaveGame(0));
        const std::string file = ReadBytes(play.SavedGamePath(0));
        EXPECT_EQ(Get32(file, 2517), b->updateCount);
        // 7953 holds the score, as it does in the fixture.
        EXPECT_EQ(Get32(file, 7953), play.session.score);

        ScratchHost resume;
        fs::remove_all(resume.saveDir);
        resume.saveDir = play.saveDir;
        Board again(&resume, resume.session, true);
        resume.saveDir.clear();
        EXPECT_TRUE(resume.problems.empty()) << resume.problems.front();
        EXPECT_EQ(again.updateCount, b->updateCount);
        EXPECT_EQ(resume.session.score, play.session.score);
        EXPECT_EQ(resume.session.shownScore, play.session.shownScore);
        EXPECT_EQ(FirstDifference(again.Capture().Serialize(), file), "same");
    }
}

TEST_F(SaveTest, PiecesOnTheirWayOutComeBackAsEmptyCells) {
    ProcessRandom::Seed(5);
    auto b = MakeBoard(host, GameType::Action);
    // The pair at (0, 0) and (1, 0) starts walking, while the b at (3, 0) is left alone.
    SetGrid(*b, {"aa.b.....", ".........", ".........", ".........", ".........",
                 ".........", ".........", ".........", "........b"});
    Click(*b, 0, 0);
    Click(*b, 1, 0);
    ASSERT_TRUE(b->At(0, 0)->walking);
    ASSERT_TRUE(b->SaveGame(0));
    const std::string file = ReadBytes(Path(0));
    // Piece 0 is (0, 0) and piece 9 is (1, 0), so the walking pair is written as empty cells.
    EXPECT_EQ(Get32(file, 2688 + 0 * 65 + 11), Kind::Empty);
    EXPECT_EQ(Get32(file, 2688 + 9 * 65 + 11), Kind::Empty);
    EXPECT_EQ(Get32(file, 2688 + 27 * 65 + 11), 1); // the lion at (3, 0) stays
    EXPECT_EQ(b->At(0, 0)->kind, 0); // saving does not disturb the game being played
}

TEST_F(SaveTest, SavingAtTheSummaryStoresTheNextLevelAndAfterTheGameNothing) {
    ProcessRandom::Seed(8);
    auto b = MakeBoard(host, GameType::Action, 0, 2);
    // An old save is put in place so the second half can show that it gets deleted.
    WriteBytes(Path(0), "old");
    host.summaryShown = true;
    host.samples.clear();
    ASSERT_TRUE(b->SaveGame(0));
    // Saving at the summary moves the session to the next level before writing, so resuming starts
    // at level 3.
    EXPECT_EQ(host.session.level, 3);
    EXPECT_EQ(Get32(ReadBytes(Path(0)), 2676), 3);
    EXPECT_EQ(host.selectionScreens, 1);
    EXPECT_EQ(host.Count(Sample::GetReady), 0); // the next level started silently

    host.gameOverShown = true;
    // After game over nothing is saved, and the slot's old file is deleted.
    EXPECT_FALSE(b->SaveGame(0));
    EXPECT_FALSE(fs::exists(Path(0))); // the finished game's old save is gone too
}

TEST_F(SaveTest, DamagedFilesAreRefusedWhole) {
    const std::string good = FixtureFile();
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // The cuts fall inside the leading words, the random state, the header, the pieces and the
    // closing score, and one falls a single byte short of the whole file.
    for (size_t cut : {size_t(0), size_t(3), size_t(7), size_t(100), size_t(2504), size_t(2600), size_t(5000),
                       size_t(7953), size_t(7960)})
        cases.push_back({"truncated", good.substr(0, cut)});
    cases.push_back({"longer", good + "x"});
    // with32 and with8 each copy the good file and change a single field.
    auto with32 = [&](size_t at, int32_t v) {
        std::string b = good;
        Put32(b, at, v);
        return b;
    };
    auto with8 = [&](size_t at, char v) {
        std::string b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"version 1", with32(0, 1)});
    cases.push_back({"version 3", with32(0, 3)});
    // The random-state length must fit inside the file and must not be negative.
    cases.push_back({"random length past the end", with32(4, 100000)});
    cases.push_back({"negative random length", with32(4, -4)});
    cases.push_back({"game type 2", with32(2505, 2)});
    cases.push_back({"state 10", with32(2513, 10)});
    cases.push_back({"negative tick counter", with32(2517, -5)});
    cases.push_back({"level 0", with32(2676, 0)});
    cases.push_back({"difficulty 5", with32(2680, 5)});
    cases.push_back({"huge score", with32(7953, 2147483647)});
    cases.push_back({"negative score", with32(7953, -1)});
    cases.push_back({"kind 13", with32(2688 + 11, 13)});
    cases.push_back({"kind 99", with32(2688 + 65 * 80 + 11, 99)});
    cases.push_back({"piece far off the grid", with32(2688 + 2, 5000000)});
    cases.push_back({"flag 2", with8(2504, 2)});
    cases.push_back({"abandon scan 81", with32(2644, 81)});
    {
        std::string b = good;
        // A NaN x on piece 0 must be refused.
        Put(b, 2688 + 45, std::bit_cast<uint32_t>(std::nanf("")), 4);
        cases.push_back({"x not a number", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " (" << c.bytes.size() << " bytes)");
        std::string why;
        EXPECT_FALSE(SavedGame::Parse(c.bytes, &why));
        // Each refusal must come with a reason.
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(SaveTest, ARefusedFileIsSetAsideAndAFreshGameStarts) {
    std::string bad = FixtureFile();
    // Piece 0's kind is set to 13, a value the parser refuses.
    Put32(bad, 2688 + 11, 13);
    WriteBytes(Path(1), bad);
    ProcessRandom::Seed(3);
    host.session.gameType = GameType::Strategy;
    Board b(&host, host.session, true);
    // The refused file is renamed with a .bad suffix, so it no longer sits at the slot's path.
    EXPECT_FALSE(fs::exists(Path(1))); // Continue no longer offers it
    EXPECT_TRUE(fs::exists(Path(1) + ".bad"));
    ASSERT_EQ(host.problems.size(), 1u);
    // The reported problem names the field that was bad.
    EXPECT_NE(host.problems[0].find("kind"), std::string::npos);
    EXPECT_EQ(host.session.level, 1);
    EXPECT_EQ(Parts(b).flow.state, BoardState::Intro);
    EXPECT_GT(b.CountPlayable(), 0);
    // The fresh game starts with the water at 418, not at the fixture's 311.
    EXPECT_EQ(Parts(b).water.y, 418);
}

TEST_F(SaveTest, OnlyARegularFileOfASavesSizeIsRead) {
    // Whatever each hostile file is, loading it reports a single "could not be read" problem and
    // starts a fresh game at level 1.
    for (const auto& hostile : HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        ScratchHost fresh;
        ASSERT_TRUE(hostile.make(fresh.SavedGamePath(1), SavedGame::kMaxFileBytes));
        ProcessRandom::Seed(3);
        fresh.session.gameType = GameType::Strategy;
        Board b(&fresh, fresh.session, true);
        ASSERT_EQ(fresh.problems.size(), 1u);
        EXPECT_NE(fresh.problems[0].find("could not be read"), std::string::npos) << fresh.problems[0];
        EXPECT_EQ(fresh.session.level, 1);
        EXPECT_GT(b.CountPlayable(), 0);
    }
}

TEST_F(SaveTest, AFailedWriteLeavesNoFileBehind) {
    ProcessRandom::Seed(5);
    auto b = MakeBoard(host, GameType::Action);
    fs::create_directories(Path(0)); // a folder where the file should go: the rename fails
    WriteBytes(Path(0) + "/keep", "x");
    EXPECT_FALSE(b->SaveGame(0));
    // The temporary file that SaveGame writes is removed when the rename fails.
    EXPECT_FALSE(fs::exists(Path(0) + ".tmp"));
    // The folder in the way is left as it was.
    EXPECT_TRUE(fs::is_directory(Path(0)));
}

TEST_F(SaveTest, AVanishedFileStartsAFreshGameQuietly) {
    // No file was written at the Puzzle slot, so loading finds nothing and reports no problem.
    host.session.gameType = GameType::Puzzle;
    Board b(&host, host.session, true);
    EXPECT_TRUE(host.problems.empty());
    EXPECT_EQ(host.session.level, 1);
    EXPECT_GT(b.CountPlayable(), 0);
}

TEST_F(SaveTest, AnotherRandomStateLengthReseedsTheGenerator) {
    const std::string good = FixtureFile();
    // Keeps the version, writes a random length of 0 and drops the 2496 random bytes, giving 7961
    // - 2496 = 5465 bytes.
    std::string shorter = good.substr(0, 4) + std::string(4, '\0') + good.substr(8 + 2496);
    ASSERT_EQ(shorter.size(), 7961u - 2496u);
    WriteBytes(Path(1), shorter);
    host.session.gameType = GameType::Strategy;
    Board b(&host, host.session, true);
    EXPECT_TRUE(host.problems.empty());
    // A random state of a different length is accepted: the generator becomes a
    // default-constructed one, and the rest of the file still loads.
    EXPECT_EQ(BoardTestAccess::Random(b), MersenneRandom());
    EXPECT_EQ(host.session.score, 4321);
}

TEST(MersenneRandomTest, SeedsAndSerialises) {
    MersenneRandom m;
    // Word 1 is word 0 times 69069 in 32-bit unsigned arithmetic, which is how the expected value
    // is computed.
    EXPECT_EQ(m.Words()[0], 4357u);
    EXPECT_EQ(m.Words()[1], 4357u * 69069u);
    // Seed(0) gives the same starting word as the default generator.
    m.Seed(0);
    EXPECT_EQ(m.Words()[0], 4357u);
    m.Seed(0x12345678);
    // 624 words of 4 bytes each make 2496 bytes, written little endian, so the seed's low byte
    // 0x78 comes first.
    std::string bytes = m.Serialize();
    ASSERT_EQ(bytes.size(), 2496u);
    EXPECT_EQ(uint8_t(bytes[0]), 0x78);
    MersenneRandom n;
    n.Deserialize(bytes);
    EXPECT_EQ(n, m);
    // Bytes one short of 2496 reset the generator to its default state rather than loading part of
    // it.
    n.Deserialize(bytes.substr(1));
    EXPECT_EQ(n, MersenneRandom());
}

} // namespace
} // namespace Kalder::test
