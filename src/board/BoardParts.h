#pragma once
#include <vector>

#include "board/BoardTypes.h"
#include "board/Effects.h"
#include "board/Grid.h"
#include "board/Piece.h"

namespace Kalder {

// The state of one level of play, grouped by what it is about. The board keeps it private and
// changes it by its rules; the renderer and the screens read it through Board::View().

// Where the level is in its course.
struct LevelFlow {
    int state = BoardState::Intro;
    bool paused = false;
    bool keyPaused = false; // paused by a key: any key or click goes on
    bool loadPending = false; // the next StartLevel resumes the saved game
    bool playGetReady = true;
    bool showGetReady = true;
    bool gravity = false;
    int effectiveLevel = 0;
    int levelStartTime = 0; // the host's milliseconds
};

// The flood and the ark riding on it. The level is won when the water sinks to the ark's line.
struct WaterAndArk {
    int y = 418;
    int startY = 418;
    int arkLineY = 200;
    int arkX = 17, arkY = 98;
    bool arkLeaving = false;
    int rampFrame = 0;
    bool sinkStarted = false; // a lost level's animals have begun to fade
};

// Orrin, on the shore or aboard the ark.
struct Hero {
    bool aboard = false;
    int frame = 0;
    int anim = 62;
};

// The run of pairs of one kind and what the level scored with it.
struct ComboRun {
    int lastKind = Kind::Empty;
    int count = 0;
    int thisLevel = 0; // combos made this level
    int best = 2;
    int levelBonus = 0;
    int shown = 2, showTimer = 0;
    int flash = 0;
};

// The tip line and the pulses of hinted and selected animals.
struct Tips {
    int index = 0;
    int timer = 0;
    int alpha = 0;
    int hintPulse = 5, hintDir = 1;
    int glowPhase = 0, glowDir = 1;
};

// No moves left: the fade of the message and the animals abandoned one pair at a time.
struct NoMoves {
    int fade = 0;
    int abandonScan = -1;
    int abandonCount = 0;
    bool shown = false;
    int fadeAlpha = 0;
};

struct Weather {
    bool lightning = false;
    int lastThunderTick = 0;
    bool warning = false;
};

// Frame counters of the animations, advanced every 6, 4, 8 and 12 updates.
struct Clocks {
    int frame6 = 0, frame4 = 0, frame8 = 15, frame12 = 0;
};

// A Stampede round's kinds in play and rows pushed so far.
struct StampedeRound {
    int kinds = 3;
    int rows = 1;
};

struct Decorations {
    std::vector<Fish> fishes;
    std::vector<Bubble> bubbles;
    std::vector<FloatText> floatTexts;
    std::vector<Sparkle> sparkles;
};

// The pointer: the selected animal, the pair or group being made, and when the player last acted.
struct Pointer {
    Piece* selected = nullptr;
    std::vector<Piece*> selection;
    bool dragging = false;
    int lastMouseX = -1, lastMouseY = -1; // off the board until the pointer is seen
    int lastClickTick = 0;
    int lastActivityTick = 0;
};

// The board's cursor for keys and pads: the cell Space or Enter clicks. Shown only while keys are
// in use; it starts in the middle.
struct KeyCursor {
    int col = 4, row = 4;
};

struct BoardParts {
    Grid grid;
    GridRow nextRow; // Stampede's waiting row
    LevelFlow flow;
    WaterAndArk water;
    Hero hero;
    ComboRun combo;
    Tips tips;
    NoMoves noMoves;
    Weather weather;
    Clocks clocks;
    StampedeRound stampede;
    Decorations effects;
    Pointer pointer;
    KeyCursor cursor;
};

} // namespace Kalder
