#pragma once

namespace Kalder {

class Board;
class Graphics;

// Paints the board. The rules live in this folder; the pictures and fonts belong to the game, which
// hands the board a drawer so that the board's Draw stays free of artwork.
class BoardDrawer {
public:
    virtual ~BoardDrawer() = default;
    virtual void DrawBoard(const Board& board, Graphics& g) = 0;
};

} // namespace Kalder
