/*
 * Checks that FormatScore puts a comma before each group of three digits counted from the right,
 * keeping zeros inside groups and a leading minus sign.
 */
#include <gtest/gtest.h>

#include "game/ScoreText.h"

namespace Kalder {
namespace {

TEST(ScoreText, GroupsOfThreeWithoutLeadingZerosOnTheLeft) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},         {1000, "1,000"},
        {1005, "1,005"},    {1234, "1,234"},    {10050, "10,050"},    {1000000, "1,000,000"},
        {1002003, "1,002,003"}, {2147483647, "2,147,483,647"}, {-1500, "-1,500"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(FormatScore(score), text) << score;
}

} // namespace
} // namespace Kalder
