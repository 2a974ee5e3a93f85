#pragma once
#include <string>

namespace Kalder {

class Font;

// The name as drawn in a row of the high-score tables: whole when it fits in maxWidth pixels,
// otherwise cut and ended with "..." so that it stops before the score beside it.
std::string FitName(Font& font, const std::string& name, int maxWidth);

} // namespace Kalder
