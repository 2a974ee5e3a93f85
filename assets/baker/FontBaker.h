#pragma once
#include <string>

namespace Kalder {

// Bakes one image font from its recipe (assets/fonts/NAME.font): renders the glyph sheets
// with FreeType into dataDir and writes the descriptor NAME.txt beside them, with the fill layer,
// an outline layer drawn under it where asked, advances, offsets and the face's kerning.
void BakeFont(const std::string& recipePath, const std::string& dataDir);

}  // namespace Kalder
