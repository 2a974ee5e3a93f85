#pragma once
#include "graphics/Rect.h"

namespace Kalder {

class Graphics;

// The keyboard focus look every control shares: a gold frame with rounded corners between two dark
// rims, like the gilded edges of the game's panels. It is drawn inside `area`, so a control's own
// clipping never cuts it, and reads on the light dialog paper as on the dark menu buttons.
void DrawFocusLook(Graphics& g, const Rect& area);

} // namespace Kalder
