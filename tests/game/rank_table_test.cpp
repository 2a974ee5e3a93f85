// The rank titles: the summary takes the first threshold above the score, the game-over screen the
// first threshold at or above it.
#include <gtest/gtest.h>

#include <string>

#include "game/RankTable.h"

namespace Kalder {
namespace {

// 1250 already earns Animal Handler in the summary but is still Stable Boy at game over, while
// 1251 is Animal Handler on both. 12500 and 10000000 are thresholds too, so the titles differ
// there. The top title holds up to the largest int.
TEST(RankTable, SummaryAndGameOverDifferOnlyAtAThreshold) {
    struct Case {
        int score;
        const char* summary;
        const char* gameOver;
    } cases[] = {
        {0, "Stable Boy", "STABLE BOY"},
        {1249, "Stable Boy", "STABLE BOY"},
        {1250, "Animal Handler", "STABLE BOY"},
        {1251, "Animal Handler", "ANIMAL HANDLER"},
        {12500, "Cow Herder", "ELEPHANT WRANGLER"},
        {10000000, "Orrin", "WIFE OF ORRIN"},
        {999999998, "Orrin", "ORRIN"},
        {999999999, "Orrin", "ORRIN"},
        {2147483647, "Orrin", "ORRIN"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(RankTable::Title(RankTable::SummaryRank(c.score)), c.summary) << c.score;
        EXPECT_STREQ(RankTable::UpperTitle(RankTable::GameOverRank(c.score)), c.gameOver) << c.score;
    }
}

// The threshold of the held summary rank is the score of the next rank. At 999999999 there is no
// next rank, while one point less still has one.
TEST(RankTable, NextRankIsTheHeldTitlesThreshold) {
    EXPECT_EQ(RankTable::Threshold(RankTable::SummaryRank(1250)), 2500);
    EXPECT_EQ(RankTable::Threshold(RankTable::SummaryRank(0)), 1250);
    EXPECT_TRUE(RankTable::HasNextRank(RankTable::SummaryRank(999999998), 999999998));
    EXPECT_FALSE(RankTable::HasNextRank(RankTable::SummaryRank(999999999), 999999999));
}

TEST(RankTable, ThresholdsRiseAndTitlesMatchTheirCapitals) {
    // Every threshold is above the one before it, and each capital title is its plain title in
    // upper case.
    for (int k = 1; k < RankTable::kCount; ++k) EXPECT_GT(RankTable::Threshold(k), RankTable::Threshold(k - 1));
    for (int k = 0; k < RankTable::kCount; ++k) {
        std::string upper = RankTable::Title(k);
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper, RankTable::UpperTitle(k));
    }
}

} // namespace
} // namespace Kalder
