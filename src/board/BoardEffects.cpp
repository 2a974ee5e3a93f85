// Fish, bubbles, floating texts and sparkles.
#include <algorithm>

#include "board/Board.h"
#include "framework/Random.h"

namespace Kalder {

// Adds n fish. From the sides, each starts at x = width or -60, just off one edge, and within 20
// pixels below the water line; otherwise it starts at the bottom at an x from -260 to width + 139.
// A fish facing left starts on turn frame 0 and one facing right on 9, so no turn plays when it
// appears.
void Board::SpawnFishes(int n, bool fromSides) {
    for (int i = 0; i < n; ++i) {
        Fish f;
        if (fromSides) {
            f.x = Random(2) == 0 ? width : -60;
            f.y = water.y + Random(20);
        } else {
            f.x = Random(width + 400) - 260;
            f.y = height;
        }
        if (Random(2) == 0) {
            f.dirX = -1;
            f.turnFrame = 0;
        } else {
            f.dirX = 1;
            f.turnFrame = 9;
        }
        f.dirY = Random(2) == 0 ? -1 : 1;
        f.animTick = Random(20);
        effects.fishes.push_back(f);
    }
    SetOverlay(true);
}

void Board::UpdateFishes() {
    // While the water is flooding or boarding, fish drift upward: a sinking fish turns up with a
    // chance of 1 in 30 each update, but a rising one turns down only 1 in 171.
    const bool rising = flow.state == BoardState::Flooding || flow.state == BoardState::Boarding;
    for (Fish& f : effects.fishes) {
        f.animTick += 1;
        if (Random(40) == 0) {
            f.dirX = -f.dirX;
            f.turning = true;
        }
        if (rising) {
            if (f.dirY > 0 && Random(30) == 0)
                f.dirY = -1;
            else if (f.dirY < 0 && Random(171) == 0)
                f.dirY = 1;
        } else if (Random(40) == 0) {
            f.dirY = -f.dirY;
        }
        if (f.x <= 0) {
            f.turning = true;
            f.dirX = 1;
        }
        if (f.x >= width - 60) {
            f.turning = true;
            f.dirX = -1;
        }
        // The turn frame steps one per update toward 0 (left) or 9 (right). A fish on frame 9 that
        // turns left takes nine updates to reach 0, and only then does turning clear.
        if (f.turning) {
            const int goal = f.dirX < 0 ? 0 : 9;
            f.turnFrame += f.turnFrame < goal ? 1 : (f.turnFrame > goal ? -1 : 0);
            if (f.turnFrame == goal) f.turning = false;
        }
        f.x += f.dirX;
        // y is kept between water.y + 10 and height, and dirY bounces at each limit.
        if (f.y <= water.y + 10) {
            f.y = water.y + 10;
            f.dirY = 1;
        }
        if (f.y >= height) {
            f.y = height;
            f.dirY = -1;
        }
        f.y += f.dirY;
        if (Random(250) == 0) {
            Bubble b;
            // The bubble leaves from the fish's front, 20 pixels further right when it faces
            // right.
            b.x = f.x - 2 + (f.dirX > 0 ? 20 : 0);
            b.y = f.y + 5;
            b.speed = 1.9 + Random(10) / 10.0;
            effects.bubbles.push_back(b);
        }
    }
}

void Board::UpdateBubbles() {
    for (Bubble& b : effects.bubbles) b.y -= b.speed;
    std::erase_if(effects.bubbles, [this](const Bubble& b) { return b.y <= water.y + 15; });
}

void Board::UpdateFloatTexts() {
    for (FloatText& f : effects.floatTexts) {
        // life starts at 335 in AddPoints and loses 10 per update, and a text goes at 19 or below.
        // It lasts 32 updates and rises 32 pixels.
        f.life -= 10;
        f.y -= 1;
    }
    std::erase_if(effects.floatTexts, [](const FloatText& f) { return f.life <= 19; });
}

void Board::UpdateSparkles() {
    for (Sparkle& s : effects.sparkles) {
        // life starts at 210 in AddSparkle and loses 2 per update until it is at 49 or below,
        // which takes 81 updates. The frame advances on every second update.
        if (Every(2)) s.frame += 1;
        s.life -= 2;
    }
    std::erase_if(effects.sparkles, [](const Sparkle& s) { return s.life <= 49; });
}

} // namespace Kalder
