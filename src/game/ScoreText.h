#pragma once
#include <string>

namespace Kalder {

// A score with thousands separators: 0, 999, 1,000, 1,005, 1,000,000. Negative scores keep their sign.
std::string FormatScore(int score);

} // namespace Kalder
