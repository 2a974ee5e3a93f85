// Trails: the preview from the selected animal to the candidate under the pointer, and the routes of
// the pairs walking towards each other. Each cell is one 50 by 50 picture chosen by the cells before
// and after it; only the corner overlays take the colour, first black and then the trail colour.
#include <algorithm>

#include "board/Board.h"
#include "board/GameSession.h"
#include "game/BoardRenderer.h"
#include "game/GameIds.h"
#include "graphics/Graphics.h"

namespace Kalder {

void BoardRenderer::DrawTrailCell(Graphics& g, const TrailSegment& a, const TrailSegment& c,
                                  const TrailSegment& b) const {
    const int x = CellX(c.col), y = CellY(c.row);
    Graphics plain = g;
    plain.SetColorizeImages(false);
    // a is the previous cell and b the next, so a straight piece follows their direction: a
    // vertical piece when they share a column, a horizontal one when they share a row.
    if (a.col == b.col) {
        plain.DrawImage(Img(b.row < a.row ? Img::TrailUD : Img::TrailDU), x, y);
        return;
    }
    if (a.row == b.row) {
        plain.DrawImage(Img(b.col < a.col ? Img::TrailRL : Img::TrailLR), x, y);
        return;
    }
    // Around a corner one neighbour differs in column and the other in row, so the signs of h and
    // v give the sides. For example, a to the left and b below give h -1 and v +1, which selects
    // TrailLD.
    const int h = a.col + b.col - 2 * c.col, v = a.row + b.row - 2 * c.row;
    int base, over;
    if (h < 0 && v < 0) {
        base = Img::TrailUL;
        over = Img::TrailULOver;
    } else if (h > 0 && v < 0) {
        base = Img::TrailRU;
        over = Img::TrailRUOver;
    } else if (h < 0 && v > 0) {
        base = Img::TrailLD;
        over = Img::TrailLDOver;
    } else if (h > 0 && v > 0) {
        base = Img::TrailDR;
        over = Img::TrailDROver;
    } else {
        return; // not a route: the cells around it are not neighbours
    }
    // The base piece keeps its own colours; only the overlay takes the colour g was given.
    plain.DrawImage(Img(base), x, y);
    Graphics tinted = g;
    tinted.SetColorizeImages(true);
    tinted.DrawImage(Img(over), x, y);
}

void BoardRenderer::DrawTrailBody(Graphics& g, const std::vector<TrailSegment>& cells, size_t first, size_t end,
                                  int kind) const {
    // The whole body is drawn twice, with black overlays and then with overlays in the trail
    // colour on top.
    for (const Color& color : {Color(0, 0, 0), TrailColor(kind)}) {
        Graphics c = g;
        c.SetColor(color);
        for (size_t i = first; i < end && i < cells.size(); ++i) {
            // At either end of the vector, a cell serves as its own neighbour, so it gets a
            // straight piece lined up with its only neighbour.
            const TrailSegment& a = i == 0 ? cells[0] : cells[i - 1];
            const TrailSegment& b = i + 1 < cells.size() ? cells[i + 1] : cells[i];
            DrawTrailCell(c, a, cells[i], b);
        }
    }
}

void BoardRenderer::DrawArrowhead(Graphics& g, const TrailSegment& last, const TrailSegment& before) const {
    const int x = CellX(last.col), y = CellY(last.row);
    Graphics c = g;
    c.SetColorizeImages(false);
    // The arrow points along the last step and is nudged one pixel against it; with no column
    // change, an equal row counts as down.
    if (last.col < before.col)
        c.DrawImage(Img(Img::TrailArrowLeft), x + 1, y);
    else if (last.col > before.col)
        c.DrawImage(Img(Img::TrailArrowRight), x - 1, y);
    else if (last.row >= before.row)
        c.DrawImage(Img(Img::TrailArrowDown), x, y - 1);
    else
        c.DrawImage(Img(Img::TrailArrowUp), x, y + 1);
}

void BoardRenderer::DrawTrailPass(const Board& board, Graphics& g, bool underPass) const {
    const BoardParts& b = board.View();
    // Trails are never drawn in Puzzle or Stampede games.
    if (session_.gameType == GameType::Puzzle || session_.gameType == GameType::Stampede) return;
    if (b.pointer.selection.empty()) {
        // With nothing in the selection, the preview trail is drawn: its arrowhead in both passes,
        // and its body only in the under pass, while an animal is selected. The body leaves out
        // both end cells.
        const auto& trail = board.Trail();
        if (trail.size() < 2) return;
        DrawArrowhead(g, trail.back(), trail[trail.size() - 2]);
        if (underPass && trail.size() > 2 && b.pointer.selected)
            DrawTrailBody(g, trail, 1, trail.size() - 1, b.pointer.selected->kind);
        return;
    }
    for (const Piece* q : b.pointer.selection) {
        // The selection ends at its first null entry.
        if (!q) break;
        // Only the leader of each pair draws the pair's path.
        if (!q->leader) continue;
        const auto& path = q->path;
        if (path.size() >= 2) DrawArrowhead(g, path.back(), path[path.size() - 2]);
        if (underPass && path.size() > 2) DrawTrailBody(g, path, 1, path.size() - 1, q->kind);
    }
}

void BoardRenderer::DrawWalkingTrails(const BoardParts& b, Graphics& g) const {
    Graphics c = g;
    c.SetColorizeImages(false);
    for (const auto& column : b.grid) {
        for (const auto& p : column) {
            if (!p || !p->walking || !p->leader || p->path.size() <= 2) continue;
            // Only the part neither animal has walked yet.
            const int partnerStep = p->partner ? p->partner->pathStep : 0;
            // Steps taken by the partner trim the path's tail, e.g. a path of 8 with pathStep 2
            // and partner step 3 draws cells 2 to 4.
            const int end = int(p->path.size()) - partnerStep;
            // Skipped when the step is negative or nothing remains between the two.
            if (p->pathStep < 0 || end <= p->pathStep) continue;
            DrawTrailBody(c, p->path, size_t(p->pathStep), size_t(end), p->kind);
        }
    }
}

} // namespace Kalder
