#pragma once
#include "board/BoardTypes.h"

namespace Kalder {

class Board;
class BoardHost;

// The progress of one game, from the difficulty dialog to the game over: its type, difficulty and
// level, the bonus round and the type it returns to, the score and the statistics the screens show.
// The board plays one level at a time and reports into it; the screens read it and call its
// operations. The application keeps one for the whole run, so the Stampede help is shown once a run.
class GameSession {
public:
    // The save slot of a game type: Action (and its bonus rounds) 0, Strategy 1, Puzzle 2.
    static int SlotOf(int type);
    // The slot of the game in play: a bonus round saves into the slot of the game it interrupts.
    int SaveSlot() const;

    // A new game of `type` at `difficulty` (0, 4 or 8) is chosen: that slot's saved game goes.
    void ChooseNewGame(int type, int difficulty, BoardHost& host);
    // A game starts (new or resumed): the score, level, statistics, bonus animals and bonus round
    // start over.
    void BeginGame();
    // The board starts its next level: the level counts up, and every fourth Action level is a
    // Stampede bonus round. True when the Stampede help is due (the first bonus round of the run).
    bool BeginLevel();
    // The level summary turns the animals saved in rows or groups into 5 points each; returns their
    // number. They count after every level, even if only bonus rounds show them.
    int CollectSummaryBonus();
    // The player leaves the level summary: a bonus round returns to its game, and `board` (if any)
    // starts the next level.
    void AdvanceLevel(Board* board);

    // Score: every gain and penalty, from play, the speed bonus or the summary, comes through here
    // and keeps the score within 0 .. 2,000,000,000, the range a saved game accepts.
    void AddScore(long long gain);
    // The speed bonus of an Action level that ends with the board cleared.
    void AddSpeedBonus(int points) { AddScore(points); }
    // The shown score counts towards the score, faster the further behind it is.
    void CountShownScore();
    // Statistics of rescues.
    void CountRescue(int animals) { animalsSaved += animals; }
    void CountBonusAnimals(int animals) { bonusAnimals += animals; }
    // A new combo was made; true when it is the game's first.
    bool CountCombo() { return ++combos == 1; }
    void NoteBestCombo(int length) { if (length > bestCombo) bestCombo = length; }
    // The level plus the difficulty: what the water speed and the level layouts grow with.
    int EffectiveLevel() const { return level + difficulty; }

    int gameType = GameType::Action;
    int savedGameType = 0; // the type to return to after a bonus round
    bool bonusRound = false;
    bool stampedeHelpShown = false;
    int difficulty = 0; // 0 Easy, 4 Medium, 8 Hard
    int level = 0;
    int score = 0;
    int shownScore = 0;
    int levelStartWater = 0;
    int animalsSaved = 0;
    int combos = 0;
    int bestCombo = 0;
    int bonusAnimals = 0; // saved in Puzzle rows or Stampede groups since the last summary
};

} // namespace Kalder
