#pragma once
#include <string>

#include "graphics/Color.h"

namespace Kalder {

// The short-lived decorations the board creates and the renderer draws.

// A score or penalty drifting up from a cell.
struct FloatText {
    std::string text; // at most 255 characters
    Color color;
    int x = 0, y = 0;
    int life = 335;
    int multiplier = 0; // 0 for a penalty
};

struct Sparkle {
    int x = 0, y = 0;
    int seed = 0;
    int frame = 0; // starts equal to seed
    int life = 210;
};

struct Fish {
    int x = 0, y = 0;
    int dirX = 1, dirY = 1; // -1 or +1
    int animTick = 0;
    bool turning = false;
    int turnFrame = 0; // 0..9
};

struct Bubble {
    double x = 0, y = 0;
    double speed = 0;
};

} // namespace Kalder
