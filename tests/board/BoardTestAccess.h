#pragma once
// Direct access to a board's private state, for tests and benchmarks that set up positions.
#include "board/Board.h"

namespace Kalder {

struct BoardTestAccess {
    static BoardParts& Parts(Board& b) { return b; }
    static const BoardParts& Parts(const Board& b) { return b; }
    static MersenneRandom& Random(Board& b) { return b.random; }
    static BoardDrawer* Drawer(const Board& b) { return b.drawer; }
};

namespace test {
inline BoardParts& Parts(Board& b) { return BoardTestAccess::Parts(b); }
inline const BoardParts& Parts(const Board& b) { return BoardTestAccess::Parts(b); }
} // namespace test

} // namespace Kalder
