// The game session: save slots, levels and bonus rounds, the summary's bonus, the score's bounds
// and the start of a new game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/BoardTestSupport.h"
#include "board/GameSession.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

namespace fs = std::filesystem;

TEST(GameSession, ABonusRoundSavesIntoTheSlotOfTheGameItInterrupts) {
    struct Case {
        int type;
        bool bonusRound;
        int savedType;
        int slot;
    };
    // Each row gives the game type, the bonus flag, the stored interrupted type and the expected
    // slot. Action, Strategy and Puzzle take slots 0, 1 and 2. A bonus round takes the slot of
    // savedGameType, so a Stampede interrupting Strategy would use 1. A game that is not a bonus
    // round ignores savedGameType: the last row keeps Puzzle in slot 2 although Strategy is
    // stored.
    const Case cases[] = {
        {GameType::Action, false, 0, 0},
        {GameType::Strategy, false, 0, 1},
        {GameType::Puzzle, false, 0, 2},
        {GameType::Stampede, true, GameType::Action, 0},
        {GameType::Stampede, true, GameType::Strategy, 1}, // never played, but the rule holds
        {GameType::Puzzle, false, GameType::Strategy, 2},  // a stale return type is not looked at
    };
    for (const Case& c : cases) {
        GameSession s;
        s.gameType = c.type;
        s.bonusRound = c.bonusRound;
        s.savedGameType = c.savedType;
        // The streamed type tells a failing row apart from the others in the loop.
        EXPECT_EQ(s.SaveSlot(), c.slot) << "type " << c.type;
    }
    // SlotOf maps Stampede itself to slot 0, the slot Action uses.
    EXPECT_EQ(GameSession::SlotOf(GameType::Stampede), 0);
}

TEST(GameSession, EveryFourthActionLevelIsAStampedeRoundWithItsHelpOncePerRun) {
    GameSession s;
    s.gameType = GameType::Action;
    std::vector<int> bonusLevels, helpLevels;
    // Twelve rounds of BeginLevel then AdvanceLevel. BeginLevel returns true only when the
    // Stampede help is due. The test expects that at the first bonus round alone, level 4, and not
    // at 8 or 12.
    for (int i = 0; i < 12; ++i) {
        if (s.BeginLevel()) helpLevels.push_back(s.level);
        if (s.bonusRound) {
            bonusLevels.push_back(s.level);
            EXPECT_EQ(s.gameType, GameType::Stampede);
            EXPECT_EQ(s.SaveSlot(), 0);
        }
        // A null board still lets AdvanceLevel turn a Stampede back into Action and clear the
        // bonus flag, so the session alone undoes the switch.
        s.AdvanceLevel(nullptr);
        EXPECT_EQ(s.gameType, GameType::Action);
        EXPECT_FALSE(s.bonusRound);
    }
    EXPECT_EQ(bonusLevels, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(helpLevels, (std::vector<int>{4}));

    // Strategy and Puzzle never switch to Stampede and never report help over eight levels.
    for (int type : {GameType::Strategy, GameType::Puzzle}) {
        GameSession other;
        other.gameType = type;
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(other.BeginLevel());
        EXPECT_FALSE(other.bonusRound);
        EXPECT_EQ(other.gameType, type);
    }
}

TEST(GameSession, LeavingABonusRoundsSummaryStartsTheNextActionLevelOnTheBoard) {
    ProcessRandom::Seed(3);
    ScratchHost host;
    // Building the board begins the level after 3, and level 4 is a bonus round.
    host.session.level = 3;
    Board board(&host, host.session, false);
    ASSERT_TRUE(host.session.bonusRound);
    ASSERT_EQ(host.session.gameType, GameType::Stampede);
    // Difficulty is raised only after the board exists, so the old value shaped the Stampede
    // round.
    host.session.difficulty = 4; // the effective level follows the session from the next level on
    Parts(board).flow.state = BoardState::Departing;

    host.session.AdvanceLevel(&board);
    EXPECT_FALSE(host.session.bonusRound);
    EXPECT_EQ(host.session.gameType, GameType::Action);
    EXPECT_EQ(host.session.level, 5);
    // Effective level is level plus difficulty: 5 + 4 = 9.
    EXPECT_EQ(Parts(board).flow.effectiveLevel, 9);
    EXPECT_EQ(Parts(board).flow.state, BoardState::Intro);
    // The help was recorded once, while the board was built; moving on to level 5 adds nothing.
    EXPECT_EQ(host.modeHelp, (std::vector<int>{GameType::Stampede})) << "only for the first round";
}

TEST(GameSession, TheSummaryTurnsBonusAnimalsIntoFivePointsEachOnce) {
    GameSession s;
    s.bonusAnimals = 37;
    s.score = 1100;
    // The count is returned and five points are added per animal: 1100 + 37 * 5 = 1285. The count
    // is then zeroed, so a second call returns 0 and leaves the score as it was.
    EXPECT_EQ(s.CollectSummaryBonus(), 37);
    EXPECT_EQ(s.score, 1285);
    EXPECT_EQ(s.bonusAnimals, 0);
    EXPECT_EQ(s.CollectSummaryBonus(), 0);
    EXPECT_EQ(s.score, 1285);
}

TEST(GameSession, EveryWayToScoreKeepsTheScoreBetweenZeroAndTwoBillion) {
    enum How { Play, SpeedBonus, SummaryBonus };
    struct Case {
        How how;
        int score;
        long long gain; // points, or animals for the summary
        int expected;
    };
    // Every route clamps to the range 0 to 2000000000. Play adds a signed 64-bit gain, so 30 - 60
    // stops at 0 and 0 + 5000000000 stops at the cap. The summary route multiplies first:
    // 1999999000 + 400 * 5 = 2000001000, capped to 2000000000.
    const Case cases[] = {
        {Play, 100, 50, 150},
        {Play, 30, -60, 0},
        {Play, 1999999990, 100, 2000000000},
        {Play, 0, 5000000000LL, 2000000000},
        {SpeedBonus, 100, 8, 108},
        {SpeedBonus, 1999999998, 8, 2000000000},
        {SpeedBonus, 2000000000, 2, 2000000000},
        {SummaryBonus, 1100, 37, 1285},
        {SummaryBonus, 1999999000, 400, 2000000000},
        {SummaryBonus, 2000000000, 1, 2000000000},
    };
    for (const Case& c : cases) {
        GameSession s;
        s.score = c.score;
        switch (c.how) {
        case Play: s.AddScore(c.gain); break;
        case SpeedBonus: s.AddSpeedBonus(int(c.gain)); break;
        case SummaryBonus:
            // Counting animals and then collecting them follows the same path a real summary
            // takes.
            s.CountBonusAnimals(int(c.gain));
            s.CollectSummaryBonus();
            break;
        }
        EXPECT_EQ(s.score, c.expected) << "way " << c.how << ": " << c.score << " + " << c.gain;
    }
}

TEST(GameSession, TheShownScoreCatchesUpFasterTheFurtherBehindItIs) {
    GameSession s;
    s.score = 200;
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        s.CountShownScore();
        shown.push_back(s.shownScore);
    }
    // Starting from 0 with the score at 200, the first two steps are 56. Once the gap has shrunk
    // to 88, the steps fall to 6.
    EXPECT_EQ(shown, (std::vector<int>{56, 112, 118, 124, 130, 136}));
    // A score below the shown one is shown at once rather than counted down.
    s.score = 100; // a penalty: the shown score drops at once
    s.CountShownScore();
    EXPECT_EQ(s.shownScore, 100);
}

TEST(GameSession, ANewGameDeletesOnlyItsSlotsSaveAndStartsFromNothing) {
    ScratchHost host;
    // Each of the three slots gets a file, so the deletion of one slot can be told apart from the
    // others.
    for (int slot = 0; slot < 3; ++slot) std::ofstream(host.SavedGamePath(slot)) << "saved";
    GameSession& s = host.session;
    // Set beforehand to prove that neither ChooseNewGame nor BeginGame clears it.
    s.stampedeHelpShown = true;
    s.ChooseNewGame(GameType::Strategy, 8, host);
    EXPECT_TRUE(fs::exists(host.SavedGamePath(0)));
    EXPECT_FALSE(fs::exists(host.SavedGamePath(1)));
    EXPECT_TRUE(fs::exists(host.SavedGamePath(2)));

    // Leftovers of a finished game, which BeginGame must wipe.
    s.score = s.shownScore = 900;
    s.level = 7;
    s.animalsSaved = 40;
    s.combos = 3;
    s.bestCombo = 4;
    s.bonusAnimals = 12; // a Puzzle game's rows not yet turned into points by a summary
    s.bonusRound = true;
    s.BeginGame();
    EXPECT_EQ(s.score + s.shownScore + s.level + s.animalsSaved + s.combos + s.bestCombo, 0);
    EXPECT_EQ(s.bonusAnimals, 0) << "bonus animals belong to the game they were earned in";
    EXPECT_EQ(s.CollectSummaryBonus(), 0);
    EXPECT_FALSE(s.bonusRound);
    // Type and difficulty come from ChooseNewGame and survive BeginGame.
    EXPECT_EQ(s.gameType, GameType::Strategy);
    EXPECT_EQ(s.difficulty, 8);
    EXPECT_TRUE(s.stampedeHelpShown) << "the help is shown once a run, not once a game";
}

} // namespace
} // namespace Kalder::test
