#include "game/ScoreText.h"

#include <cstdio>

namespace Kalder {

std::string FormatScore(int score) {
    long long n = score;
    std::string sign;
    if (n < 0) {
        sign = "-";
        n = -n;
    }
    // Built from the right: every group but the leftmost keeps exactly three digits.
    std::string text;
    char group[16];
    do {
        long long g = n % 1000;
        n /= 1000;
        std::snprintf(group, sizeof group, n > 0 ? "%03lld" : "%lld", g);
        text = text.empty() ? std::string(group) : std::string(group) + "," + text;
    } while (n > 0);
    return sign + text;
}

} // namespace Kalder
