/*
 * Drops trailing characters until the name plus "..." fits; if no part of the name fits, only
 * "..." is returned.
 */
#include "game/HighScoreNameFit.h"

#include "graphics/Font.h"

namespace Kalder {

std::string FitName(Font& font, const std::string& name, int maxWidth) {
    if (font.StringWidth(name) <= maxWidth) return name;
    std::string cut = name;
    while (!cut.empty() && font.StringWidth(cut + "...") > maxWidth) cut.pop_back();
    return cut + "...";
}

} // namespace Kalder
