/*
 * Holds one game's type, level, score and statistics, and switches the type into and out of
 * Stampede bonus rounds. Every score change passes through the clamp in AddScore.
 */
#include "board/GameSession.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardHost.h"

namespace Kalder {

namespace {
constexpr long long kMaxScore = 2000000000LL;
} // namespace

int GameSession::SlotOf(int type) {
    if (type == GameType::Strategy) return 1;
    if (type == GameType::Puzzle) return 2;
    return 0;
}

int GameSession::SaveSlot() const { return SlotOf(bonusRound ? savedGameType : gameType); }

void GameSession::ChooseNewGame(int type, int chosenDifficulty, BoardHost& host) {
    gameType = type;
    difficulty = chosenDifficulty;
    host.DeleteSavedGame(SlotOf(type));
}

void GameSession::BeginGame() {
    score = shownScore = animalsSaved = combos = bestCombo = level = bonusAnimals = 0;
    bonusRound = false;
}

bool GameSession::BeginLevel() {
    level += 1;
    // Action levels 4, 8, 12 and so on become bonus rounds, and savedGameType lets AdvanceLevel
    // restore Action.
    if (level % 4 != 0 || gameType != GameType::Action) return false;
    bonusRound = true;
    savedGameType = GameType::Action;
    gameType = GameType::Stampede;
    if (stampedeHelpShown) return false;
    stampedeHelpShown = true;
    return true;
}

int GameSession::CollectSummaryBonus() {
    const int animals = bonusAnimals;
    bonusAnimals = 0;
    AddScore(5LL * animals);
    return animals;
}

void GameSession::AdvanceLevel(Board* board) {
    if (bonusRound) {
        bonusRound = false;
        gameType = savedGameType;
    }
    if (board) board->StartLevel();
}

// Summing in 64 bits first means a large gain cannot overflow before the clamp.
void GameSession::AddScore(long long gain) { score = int(std::clamp<long long>(score + gain, 0, kMaxScore)); }

void GameSession::CountShownScore() {
    if (shownScore < score) {
        // The steps add up: 250 behind gains 56 in one call, while 8 behind gains only 1.
        if (score - shownScore > 100) shownScore += 50;
        if (score - shownScore > 10) shownScore += 5;
        if (shownScore < score) shownScore += 1;
    }
    if (shownScore > score) shownScore = score;
}

} // namespace Kalder
