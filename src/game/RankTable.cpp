/*
 * Maps a score to one of the ranks in kRanks with a linear scan from the lowest threshold up, and
 * looks up a rank's threshold and titles by index. Every index lookup is clamped into range first,
 * so an out-of-range rank reads the first or last entry instead of past the table.
 */
#include "game/RankTable.h"

#include <array>

namespace Kalder::RankTable {

namespace {

struct Rank {
    int threshold;
    const char* title;
    const char* upper;
};

// Thresholds must keep rising, because both rank searches stop at the first entry that passes
// their test.
constexpr std::array<Rank, kCount> kRanks{{
    {1250, "Stable Boy", "STABLE BOY"},
    {2500, "Animal Handler", "ANIMAL HANDLER"},
    {5000, "Pig Keeper", "PIG KEEPER"},
    {7500, "Lion Tamer", "LION TAMER"},
    {10000, "Frog Finder", "FROG FINDER"},
    {12500, "Elephant Wrangler", "ELEPHANT WRANGLER"},
    {15000, "Cow Herder", "COW HERDER"},
    {17500, "Hippo Feeder", "HIPPO FEEDER"},
    {20000, "Zebra Watcher", "ZEBRA WATCHER"},
    {25000, "Monkey Trainer", "MONKEY TRAINER"},
    {30000, "Rat Wrangler", "RAT WRANGLER"},
    {35000, "Beaver Farmer", "BEAVER FARMER"},
    {40000, "Gator Handler", "GATOR HANDLER"},
    {45000, "Dog Trainer", "DOG TRAINER"},
    {50000, "Cat Watcher", "CAT WATCHER"},
    {75000, "Meat Packer", "MEAT PACKER"},
    {100000, "Zookeeper", "ZOOKEEPER"},
    {150000, "Master Zookeeper", "MASTER ZOOKEEPER"},
    {200000, "Beastmaster Jr", "BEASTMASTER JR"},
    {500000, "Beastmaster", "BEASTMASTER"},
    {1000000, "Super Beastmaster", "SUPER BEASTMASTER"},
    {5000000, "Son of Orrin", "SON OF ORRIN"},
    {10000000, "Wife of Orrin", "WIFE OF ORRIN"},
    {999999999, "Orrin", "ORRIN"},
}};

// For example, -1 becomes 0 and 30 becomes 23 (kCount - 1).
int Clamp(int k) { return k < 0 ? 0 : k >= kCount ? kCount - 1 : k; }

} // namespace

int Threshold(int k) { return kRanks[size_t(Clamp(k))].threshold; }
const char* Title(int k) { return kRanks[size_t(Clamp(k))].title; }
const char* UpperTitle(int k) { return kRanks[size_t(Clamp(k))].upper; }

// A score of 2500 first fails at 5000, which is rank 2. A score of 0 stops at rank 0.
int SummaryRank(int score) {
    for (int k = 0; k < kCount; ++k)
        if (score < kRanks[size_t(k)].threshold) return k;
    return kCount - 1;
}

// A score of 2500 stops at the 2500 entry itself, rank 1, where SummaryRank gives 2.
int GameOverRank(int score) {
    for (int k = 0; k < kCount; ++k)
        if (kRanks[size_t(k)].threshold >= score) return k;
    return kCount - 1;
}

// Compares against rank k's own threshold after clamping, so a k past the end reads the last
// threshold.
bool HasNextRank(int k, int score) { return score < Threshold(k); }

} // namespace Kalder::RankTable
