#pragma once
#include <string>

namespace Kalder {

// The 24 rank titles a score earns, shared by the level summary and the game-over screen.
namespace RankTable {

constexpr int kCount = 24;

// The score at which the title after rank k is reached.
int Threshold(int k);
// "Animal Handler" (summary) and "ANIMAL HANDLER" (game over) for k in 0..23.
const char* Title(int k);
const char* UpperTitle(int k);

// The level summary's rank: the first rank whose threshold lies strictly above the score. A score
// beyond the last threshold keeps the last title.
int SummaryRank(int score);
// The game-over screen's rank: the first rank whose threshold is at least the score, so a score equal
// to a threshold shows one title lower than the summary does. Beyond the last threshold: the last.
int GameOverRank(int score);
// True when rank k has a rank after it to be reached.
bool HasNextRank(int k, int score);

} // namespace RankTable

} // namespace Kalder
