#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "platform/Event.h"

namespace Kalder {

class Board;
class Dialog;
class OrrinApp;
class Widget;

// A scripted player for long runs: after every update it looks at what the game shows (dialogs,
// the title, the selection screen, the board's grid, the summaries) and queues the mouse and key
// events a player would make, one per update. It starts every game type, makes legal moves read
// from the board, loses on purpose, signs the high-score table, quits to the menu, continues saved
// games, and now and then clicks somewhere at random.
class SoakPlayer {
public:
    SoakPlayer(OrrinApp& app, uint32_t seed) : app_(app), random_(seed) {}

    // Call once after each update.
    void Step();

    struct Counts {
        int64_t gamesStarted[6] = {}; // boards by game type, Stampede by round
        int64_t pairs = 0, swaps = 0, groups = 0, randomClicks = 0;
        int64_t summaries = 0, gameOvers = 0, namesEntered = 0, quits = 0, dialogsAnswered = 0;
        int64_t stampedeUpdates = 0;
    };
    const Counts& Tally() const { return counts_; }

private:
    // How the current game is to end.
    enum class Intent { PlayWell, QuitAfterMoves, Lose };

    void Plan();
    bool AnswerDialog();
    void PlayBoard(Board& board);
    bool PairMove(Board& board);
    bool SwapMove(Board& board);
    bool GroupMove(Board& board);
    void NewGameIntent();

    void Queue(const platform::Event& e, int delay);
    void Click(int x, int y, int delay = 0);
    void ClickWidget(const Widget& w);
    void TypeText(const std::string& text);
    int Roll(int n) { return int(random_() % uint32_t(n)); }

    OrrinApp& app_;
    std::mt19937 random_;
    std::deque<std::pair<int64_t, platform::Event>> pending_;
    int64_t nextPlan_ = 0;
    int64_t lastChange_ = 0;
    const void* lastBoard_ = nullptr;
    const void* lastSummary_ = nullptr;
    const void* lastGameOver_ = nullptr;
    int lastState_ = -1;
    int lastLevel_ = -1;
    int lastType_ = -1;
    int nextChoice_ = 0;
    Intent intent_ = Intent::PlayWell;
    int movesLeft_ = 0;
    int64_t gameStart_ = 0;
    int64_t gameOverWait_ = 0;
    Counts counts_;
};

} // namespace Kalder
