// The board's frame, painted in a fixed order: sky, back water, mountain, ark, hero, flag, front
// water, fish and bubbles, frame, trail under pass, grid and key cursor (or PAUSED), walking trails, moving animals,
// score, sparkles and floating texts, level, combo, tip, trail over pass, messages, speed bonus.
#include "game/BoardRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/GameSession.h"
#include "fonts/ImageFont.h"
#include "game/GameAssets.h"
#include "game/ScoreText.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {

// Process-wide switch read by every renderer and set only through SetHiddenSkipping: while true,
// DrawBoard clips the scenery behind the front water and DrawFrontWater trims each wave but the
// last to its solid rows.
bool gSkipHidden = true;

// Bounds a colour channel, so 300 becomes 255 and -5 becomes 0.
int Clamp255(int v) { return std::clamp(v, 0, 255); }
// Modulo that stays in 0..n-1 for negative values too, e.g. Wrap(-1, 30) = ((-1 % 30) + 30) % 30 =
// 29, so frame counters below zero still pick a valid frame.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Only in these states can the water's red danger tint show; in Intro, Flooding and the other
// states the water keeps its calm or flash colour.
bool InPlay(int state) {
    return state == BoardState::Playing || state == BoardState::Swapping || state == BoardState::SwappingBack ||
           state == BoardState::Settling;
}

// Four tips of three lines each; DrawTip picks one with Wrap(index, 4) and centres each line in
// the left panel.
const char* const kTips[4][3] = {
    {"Click on two", "matching animals", "to rescue them!"},
    {"Animals need", "a clear path", "to each other."},
    {"When the water", "level reaches", "the ark you lose!"},
    {"Saving sets of", "animals gives you", "a combo bonus!"},
};

} // namespace

// The stretch cache holds kFadingCells entries for faded, stretched flying animals.
BoardRenderer::BoardRenderer(const GameAssets& assets, const BoardHost& host, const GameSession& session)
    : assets_(assets), host_(host), session_(session), fadingCells_(kFadingCells) {}

BoardRenderer::~BoardRenderer() = default;

// Static, so it changes the behaviour of every BoardRenderer at once.
void BoardRenderer::SetHiddenSkipping(bool on) { gSkipHidden = on; }

Image* BoardRenderer::Img(int index) const { return assets_.GetImage(index); }

// Built lazily and rebuilt only when the animal sheet's ContentStamp differs from the stored one.
// A sheet that is not a MemoryImage, or has no pixels, yields an empty MemoryImage.
Image* BoardRenderer::Silhouettes() const {
    auto* sheet = dynamic_cast<MemoryImage*>(Img(Img::Animals));
    const uint64_t stamp = sheet ? sheet->ContentStamp() : 0;
    if (silhouettes_ && stamp == silhouettesStamp_) return silhouettes_.get();
    // Made again whenever the sheet changed, as a new picture (with a new stamp of its own).
    silhouettes_ = std::make_unique<MemoryImage>();
    silhouettesStamp_ = stamp;
    if (!sheet || !sheet->HasPixels()) return silhouettes_.get();
    const int w = sheet->GetWidth(), h = sheet->GetHeight();
    silhouettes_->Create(w, h);
    uint32_t* out = silhouettes_->GetBits();
    const uint32_t* in = sheet->GetBits();
    // Squaring the alpha keeps the body's edge and drops most of the faint glow around it.
    for (int i = 0; i < w * h; ++i) {
        const uint32_t a = in[i] >> 24;
        // Alpha 255 stays 255, 128 becomes 64 and 16 becomes 1, while every pixel's colour is the
        // same dark grey.
        out[i] = ((a * a / 255) << 24) | 0x0A0A0A;
    }
    silhouettes_->BitsChanged();
    return silhouettes_.get();
}

// The left edge that centres a text of width w between x 0 and CellX(0) - 10, where the frame
// begins.
int BoardRenderer::LeftCentre(int w) { return (CellX(0) - w - 10) / 2; }
// Centres within a 470-pixel span that starts at CellX(0) - 10, the frame's left edge.
int BoardRenderer::BoardCentre(int w) { return CellX(0) + (470 - w) / 2 - 10; }

Color BoardRenderer::TrailColor(int kind) {
    Color c = Kind::KindColor(kind);
    // Each channel is raised by 30 and capped, e.g. (240, 100, 0) becomes (255, 130, 30).
    return Color(std::min(c.red + 30, 255), std::min(c.green + 30, 255), std::min(c.blue + 30, 255));
}

void BoardRenderer::DrawShadowed(Graphics& g, Font* font, const std::string& text, int x, int y,
                                 const Color& shadow, const Color& color) const {
    g.SetFont(font);
    g.SetColor(shadow);
    // Nine shadow copies, the centre one included, over the 3 by 3 offsets, with the text in
    // colour on top, give a one-pixel outline. g is left with this font and colour.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) g.DrawString(text, x + dx, y + dy);
    g.SetColor(color);
    g.DrawString(text, x, y);
}

void BoardRenderer::DrawBoard(const Board& board, Graphics& g) {
    const BoardParts& b = board.View();
    // Danger means the water top lies less than 20 pixels below the ark line, no combo flash is
    // running and the board is in play.
    const bool danger = b.water.y < b.water.arkLineY + 20 && b.combo.flash < 1 && InPlay(b.flow.state);
    {
        // The front water's opaque fill covers the board's whole width from its top down, and the
        // solid rows of its waves, one below the other, join it: what lies behind is drawn above
        // the first wave's solid rows only. (Each of these sets its own colour before it draws.)
        Graphics behind = g;
        const Rect fill = FrontWaterFill(b);
        // The scenery is clipped only when the fill spans the full width and reaches the board's
        // bottom; otherwise the fill leaves gaps and everything is drawn.
        if (gSkipHidden && fill.height > 0 && fill.x <= 0 && fill.x + fill.width >= kBoardWidth && fill.y + fill.height >= kBoardHeight) {
            const int solid = WavesSolidFrom();
            // The last wave starts at water.y + kFrontWaves - 1 and ends kWaveHeight lower, so a
            // fill starting there or higher touches it. With solid 18 and no flash, fill.y is
            // water.y + 39, joined is true and the scenery stops at water.y + 18.
            const bool joined = solid < kWaveHeight && fill.y <= b.water.y + kFrontWaves - 1 + kWaveHeight;
            behind.ClipRect(0, 0, kBoardWidth, joined ? std::min(fill.y, b.water.y + solid) : fill.y);
        }
        DrawSky(b, behind);
        DrawBackWater(b, behind, danger);
        behind.DrawImage(Img(Img::Mountain), 0, 0);
        DrawArkAndHero(b, behind);
    }
    // Drawn after the scenery and unclipped, so it covers the lower part of everything behind.
    DrawFrontWater(b, g, danger);
    DrawFishes(g, b.effects.fishes);
    DrawBubbles(g, b.effects.bubbles, b.water.y);
    g.DrawImage(Img(Img::OrrinsArkText), 3, 7);
    g.DrawImage(Img(Img::Frame), CellX(0) - 10, CellY(0) - 10);
    // The under pass draws trail bodies and arrowheads below the animals. The later pass draws
    // arrowheads only, so they also stay visible above the animals.
    DrawTrailPass(board, g, true);
    // While the game is paused or the host lacks focus, the grid and key cursor are replaced by
    // PAUSED.
    if (b.flow.paused || !host_.FocusState()) {
        int w = assets_.Font(FontId::Big)->StringWidth("PAUSED");
        DrawShadowed(g, assets_.Font(FontId::Big), "PAUSED", BoardCentre(w), 255, Color(0, 0, 0), Color(255, 255, 255));
    } else {
        DrawGrid(board, g);
        // After the grid, so the brackets lie over the animal in that cell.
        if (board.KeyCursorShown()) DrawKeyCursor(b.cursor, g);
    }
    DrawWalkingTrails(b, g);
    DrawMovingAnimals(b, g);
    DrawScore(g);
    DrawSparkles(g, b.effects.sparkles);
    DrawFloatTexts(g, b.effects.floatTexts);
    // Puzzle games show the level only in a bonus round.
    if (session_.gameType != GameType::Puzzle || session_.bonusRound) DrawLevel(g);
    if (b.combo.showTimer > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "Combo X%d", b.combo.shown);
        g.SetFont(assets_.Font(FontId::Small));
        g.SetColor(Color(255, 255, 255));
        g.DrawString(text, LeftCentre(assets_.Font(FontId::Small)->StringWidth(text)), 123);
    }
    DrawTip(b, g);
    DrawTrailPass(board, g, false);
    DrawMessages(b, g);
    DrawSpeedBonus(board, g);
}

// ---------------------------------------------------------------- scenery

void BoardRenderer::DrawSky(const BoardParts& b, Graphics& g) const {
    // Lightning takes precedence; otherwise Rain1 and Rain2 alternate on even and odd frame12.
    int sky = b.weather.lightning ? Img::Lightning : (b.clocks.frame12 % 2 == 0 ? Img::Rain1 : Img::Rain2);
    g.DrawImage(Img(sky), 0, 0);
}

void BoardRenderer::DrawBackWater(const BoardParts& b, Graphics& g, bool danger) const {
    // The danger red follows glowPhase less 72, floored at 0, e.g. a glowPhase of 200 gives 128.
    const int red = std::max(b.tips.glowPhase - 72, 0);
    // The back waves form a 30-row band starting 15 rows above the water top; the fill starts
    // under it at t + 30.
    const int t = b.water.y - 15;
    Graphics c = g;
    // Flash colour first, then danger red, else navy; colourised drawing tints the waves picture
    // with it.
    c.SetColor(b.combo.flash >= 1 ? Color(130, 130, 205) : danger ? Color(Clamp255(red), 0, 0) : Color(0, 0, 128));
    c.SetColorizeImages(true);
    Image* waves = Img(Img::Waves);
    // Each 300-pixel tile shows one frame of the 30-frame strip; shifting the picture left by f *
    // 300 brings frame f under the tile. Neighbouring tiles are one frame apart: with frame8 at 5,
    // tile 0 shows frame 5 and tile 1 frame 6.
    for (int x = 0; x < kBoardWidth; x += 300) {
        Graphics clip = c;
        clip.ClipRect(x, t, 300, 30);
        int f = Wrap(x / 300 + b.clocks.frame8, 30);
        clip.DrawImage(waves, x - f * 300, t);
    }
    // The fill under the back waves uses only the danger red or navy.
    g.SetColor(danger ? Color(Clamp255(red), 0, 0) : Color(0, 0, 128));
    g.FillRect(0, t + 30, 640, 480);
}

void BoardRenderer::DrawArkAndHero(const BoardParts& b, Graphics& g) const {
    // The ramp frame is clamped so only ArkRamp1 to ArkRamp1 + 4 can be drawn.
    g.DrawImage(Img(Img::ArkRamp1 + std::clamp(b.water.rampFrame, 0, 4)), b.water.arkX, b.water.arkY);

    const bool flooding = b.flow.state == BoardState::Flooding;
    // Three cases: climbing aboard while the ark stays, idle while the ark stays, and otherwise
    // (leaving or flooding) the last climbing frame once the ramp is at frame 0.
    if (b.hero.aboard && !b.water.arkLeaving && !flooding) {
        g.DrawImage(Img(Img::OrrinAscend1 + std::clamp(b.hero.frame, 0, 9)), b.water.arkX + 9, b.water.arkY + 78);
    } else if (!b.water.arkLeaving && !flooding) {
        // The idle pictures are chosen by their index in the image table.
        int index = b.hero.anim + b.hero.frame;
        // Indices outside OrrinHappyClip1 up to, but not including, Fish draw nothing.
        if (index >= Img::OrrinHappyClip1 && index < Img::Fish)
            g.DrawImage(Img(index), b.water.arkX - 1, b.water.arkY + 101);
    } else if (b.water.rampFrame == 0) {
        g.DrawImage(Img(Img::OrrinAscend1 + 9), b.water.arkX + 9, b.water.arkY + 78);
    }

    Graphics flag = g;
    // A 34 by 15 window over the flag strip. Its frames lie 15 rows apart and cycle over 8 steps
    // of frame6, e.g. frame6 10 gives frame 2 and shifts the picture up by 30.
    flag.ClipRect(b.water.arkX + 117, b.water.arkY, 34, 15);
    flag.DrawImage(Img(Img::Flag), b.water.arkX + 117, b.water.arkY - Wrap(b.clocks.frame6, 8) * 15);
}

int BoardRenderer::WavesSolidFrom() const {
    auto* waves = dynamic_cast<MemoryImage*>(Img(Img::Waves));
    const uint64_t stamp = waves ? waves->ContentStamp() : 0;
    // A waves picture that is not a MemoryImage gets stamp 0, the initial stamp, so kWaveHeight is
    // returned without a scan.
    if (stamp == wavesSolidStamp_) return wavesSolidFrom_;
    wavesSolidStamp_ = stamp;
    wavesSolidFrom_ = kWaveHeight;
    // Each wave draws one of its 30 frames, 300 pixels wide, into every tile: a narrower picture
    // would leave gaps, and hides nothing.
    if (!waves || waves->GetHeight() != kWaveHeight || waves->GetWidth() < 30 * 300 || !waves->HasPixels())
        return wavesSolidFrom_;
    const int w = waves->GetWidth();
    std::vector<uint32_t> scratch(static_cast<size_t>(std::max(w, 0)));
    // Scans upward from the bottom row and stops at the first row holding any pixel that is not
    // fully opaque, e.g. rows 18 to 29 fully opaque and row 17 not gives 18.
    for (int y = kWaveHeight - 1; y >= 0; --y) {
        // A null row stops the scan just as a row with a transparent pixel does.
        const uint32_t* row = waves->SourceRow(0, y, w, scratch.data());
        if (!row || !std::all_of(row, row + w, [](uint32_t p) { return (p >> 24) == 255; })) break;
        wavesSolidFrom_ = y;
    }
    return wavesSolidFrom_;
}

void BoardRenderer::DrawFrontWater(const BoardParts& b, Graphics& g, bool danger) const {
    Image* waves = Img(Img::Waves);
    // Every wave is drawn in an opaque colour, so the solid rows of the next one hide all of this one
    // below its own solid top: each but the last is drawn down to there only.
    const int solid = gSkipHidden ? WavesSolidFrom() : kWaveHeight;
    for (int i = 0; i < kFrontWaves; ++i) {
        // Wave i + 1 starts one row lower, so its solid top is at row solid + 1 of wave i. With
        // solid 18, waves 0 to 8 draw 19 rows and the last draws all 30.
        const int rows = i + 1 < kFrontWaves && solid < kWaveHeight ? solid + 1 : kWaveHeight;
        // Each wave is shifted 5 pixels further left and lightened by 5 per channel. In normal
        // colour, wave 0 is (44, 69, 179) and wave 9 is (89, 114, 179).
        const int d = 5 * i;
        Graphics c = g;
        if (b.combo.flash >= 1)
            c.SetColor(Color(d + 180, d + 180, 255));
        else if (danger)
            c.SetColor(Color(Clamp255(std::min(d + b.tips.glowPhase, 255)), d, d));
        else
            c.SetColor(Color(std::min(d + 44, 255), std::min(d + 69, 255), 179));
        c.SetColorizeImages(true);
        for (int x = 0; x < kBoardWidth; x += 300) {
            Graphics clip = c;
            // The clip moves left by d together with the picture, so each tile still shows exactly
            // one frame.
            clip.ClipRect(x - d, b.water.y + i, 300, rows);
            // The front waves run on frame4 and the back waves on frame8.
            int f = Wrap(x / 300 + b.clocks.frame4, 30);
            clip.DrawImage(waves, x - f * 300 - d, b.water.y + i);
        }
    }
    if (b.combo.flash >= 1)
        g.SetColor(Color(225, 225, 255));
    else
        g.SetColor(danger ? Color(Clamp255(std::min(b.tips.glowPhase + 45, 255)), 45, 45) : Color(84, 109, 179));
    // Drawn last, so it covers the lower rows of every wave.
    g.FillRect(FrontWaterFill(b));
}

Rect BoardRenderer::FrontWaterFill(const BoardParts& b) {
    // Without a flash, the fill always ends at y 489, e.g. water.y 300 gives (0, 339, 640, 150).
    // With a flash it is 175 rows tall, from water.y + 30.
    return b.combo.flash >= 1 ? Rect(0, b.water.y + 30, 640, 175) : Rect(0, b.water.y + 39, 640, 480 - b.water.y - 30);
}

void BoardRenderer::DrawFishes(Graphics& g, const std::vector<Fish>& fishes) const {
    Image* sheet = Img(Img::Fish);
    for (const Fish& f : fishes) {
        Graphics c = g;
        // A 60 by 53 window over the fish sheet, whose frames lie 80 pixels apart: row 0 swims
        // left, row 80 the other way, row 160 turns. Swimming cycles over 20 frames.
        c.ClipRect(f.x, f.y, 60, 53);
        if (f.turning)
            c.DrawImage(sheet, f.x - f.turnFrame * 80, f.y - 160);
        else
            c.DrawImage(sheet, f.x - Wrap(f.animTick, 20) * 80, f.dirX < 0 ? f.y : f.y - 80);
    }
}

void BoardRenderer::DrawBubbles(Graphics& g, const std::vector<Bubble>& bubbles, int waterY) const {
    Image* sheet = Img(Img::Bubbles);
    for (const Bubble& bubble : bubbles) {
        const int x = int(bubble.x), y = int(bubble.y);
        Graphics c = g;
        c.ClipRect(x, y, 15, 15);
        c.SetDrawMode(DRAWMODE_ADDITIVE);
        // Bubbles at most 20 rows below the water top use the sheet's left 15-pixel frame, deeper
        // ones the right; additive mode brightens what lies beneath.
        c.DrawImage(sheet, x + (bubble.y <= waterY + 20 ? 0 : -15), y);
    }
}

// ---------------------------------------------------------------- the animals

void BoardRenderer::DrawGrid(const Board& board, Graphics& g) const {
    const BoardParts& b = board.View();
    const bool summary = host_.SummaryShown();
    // Column by column, with the Stampede preview for each column drawn right after its cells.
    for (int col = 0; col < kGridSize; ++col) {
        for (int row = 0; row < kGridSize; ++row) {
            const Piece* p = b.grid[size_t(col)][size_t(row)].get();
            if (!p) continue;
            int x = CellX(col) + p->offsetX, y = CellY(row) + p->offsetY;
            if (b.flow.state == BoardState::Departing && p->alpha < 255) {
                // The final flood: fading animals float away, swaying more as they fade.
                double s = std::sin(board.updateCount / 15.0 + row / 2.0);
                // s lies in -1..1 and the sway width is 64 - alpha / 4, so alpha 252 sways by at
                // most 1 pixel and alpha 0 by 64.
                int v = int(s * (64 - p->alpha / 4.0));
                x = 151 + 50 * col + v;
                y = 14 + 50 * row + p->offsetY;
            }
            if (p->kind == Kind::Block || p->kind == Kind::Crate) {
                // While the summary is shown, blocks and crates are hidden.
                if (summary) continue;
                Graphics c = g;
                if (p->alpha < 255) {
                    // A negative alpha is floored to 0 for the tint.
                    c.SetColor(Color(255, 255, 255, std::max(p->alpha, 0)));
                    c.SetColorizeImages(true);
                }
                c.DrawImage(Img(p->kind == Kind::Block ? Img::Block : Img::Crate), x, y);
            } else if (p->IsAnimal() && !p->IsLeaving()) {
                // Animals that are leaving are not drawn here.
                DrawGridAnimal(b, g, *p, col, row, x, y);
            }
        }
        if (session_.gameType == GameType::Stampede && b.flow.state == BoardState::Playing) {
            const Piece* n = b.nextRow[size_t(col)].get();
            if (n && n->IsAnimal()) {
                Graphics c = g;
                c.ClipRect(CellX(col), CellY(9) + n->offsetY, 50, 50);
                // The next row's animal is drawn in row 9's cell, moved by its own offsetY, from
                // the sheet's second row of 50.
                c.DrawImage(Img(Img::Animals), CellX(col) - n->kind * 50, CellY(9) + n->offsetY - 50);
            }
        }
    }
}

void BoardRenderer::DrawGridAnimal(const BoardParts& b, Graphics& g, const Piece& p, int col, int row, int x,
                                   int y) const {
    // The sheet row is chosen by priority: 5 for a hint (or a target during Intro), 4 for hover
    // when nothing is selected outside Stampede, 6 for a selected or targeted animal or one in the
    // selection. Otherwise the animal is hidden while the summary shows, or uses its idle frame 0
    // to 4.
    int sheetRow;
    const bool underPointer = ColAt(b.pointer.lastMouseX) == col && RowAt(b.pointer.lastMouseY) == row;
    if (p.hinted || (p.targeted && b.flow.state == BoardState::Intro))
        sheetRow = 5;
    else if (!b.pointer.selected && session_.gameType != GameType::Stampede && underPointer)
        sheetRow = 4;
    else if (&p == b.pointer.selected || p.targeted ||
             std::find(b.pointer.selection.begin(), b.pointer.selection.end(), &p) != b.pointer.selection.end())
        sheetRow = 6;
    else if (host_.SummaryShown())
        return;
    else
        sheetRow = std::clamp(p.idleFrame, 0, 4);

    Graphics c = g;
    c.ClipRect(x, y, 50, 50);
    if (p.alpha < 255) {
        c.SetColor(Color(255, 255, 255, std::max(p.alpha, 0)));
        c.SetColorizeImages(true);
    } else if (p.hinted) {
        // hintPulse serves as a grey tint, so a hinted animal pulses in brightness.
        c.SetColor(Color(b.tips.hintPulse, b.tips.hintPulse, b.tips.hintPulse));
        c.SetColorizeImages(true);
    }
    // The sheet has one column of 50 per kind and one row of 50 per look; the 50 by 50 clip shows
    // one cell.
    c.DrawImage(Img(Img::Animals), x - p.kind * 50, y - sheetRow * 50);
}

// Gold corner brackets with dark rims around the cell, the same gold as the menus' focus look:
// unlike the hover, selection and hint looks it leaves the animal's own picture alone.
void BoardRenderer::DrawKeyCursor(const KeyCursor& cursor, Graphics& g) const {
    const int x = CellX(cursor.col), y = CellY(cursor.row), s = kCellSize, arm = 15;
    // Two bars per corner, one horizontal and one vertical, each a long and thick pixels wide,
    // pushed outward by grow.
    auto corners = [&](int grow, int thick, const Color& color) {
        g.SetColor(color);
        const int l = x - grow, t = y - grow, r = x + s + grow, b = y + s + grow, a = arm + grow;
        g.FillRect(l, t, a, thick);
        g.FillRect(l, t, thick, a);
        g.FillRect(r - a, t, a, thick);
        g.FillRect(r - thick, t, thick, a);
        g.FillRect(l, b - thick, a, thick);
        g.FillRect(l, b - a, thick, a);
        g.FillRect(r - a, b - thick, a, thick);
        g.FillRect(r - thick, b - a, thick, a);
    };
    // The rim is one pixel larger and 5 thick, the gold 3 thick: one pixel of rim shows outside,
    // one inside and one past each arm's end.
    corners(1, 5, Color(40, 20, 0, 200));
    corners(0, 3, Color(255, 208, 48));
}

void BoardRenderer::DrawMovingAnimals(const BoardParts& b, Graphics& g) const {
    Image* animals = Img(Img::Animals);
    for (int col = 0; col < kGridSize; ++col) {
        for (int row = 0; row < kGridSize; ++row) {
            const Piece* p = b.grid[size_t(col)][size_t(row)].get();
            if (!p || !p->IsAnimal()) continue;
            if (p->rescued || p->abandoned) {
                // A flying animal is s pixels square and centred vertically in its 50-pixel row,
                // e.g. flySize 30 moves it down 10.
                const int s = int(p->flySize);
                int x = int(p->x), y = int(p->y) + int(50 - p->flySize) / 2;
                // A follower sits 6 pixels down and right of its leader while rescued, but not
                // when abandoned.
                if (!p->leader && !p->abandoned) {
                    x += 6;
                    y += 6;
                }
                if (s <= 0) continue;
                const Color fade(255, 255, 255, std::max(p->alpha, 0));
                // The shadow first, one pixel down and right, from the animal's own outline.
                auto draw = [&](Image* sheet, int d) {
                    const int left = x + d, top = y + d;
                    Graphics c = g;
                    c.ClipRect(left, top, s, s);
                    if (p->alpha < 255) {
                        c.SetColor(fade);
                        c.SetColorizeImages(true);
                    }
                    // A rescued animal is stretched from its cell at x kind * 50, y 250 to s by s.
                    if (p->rescued) {
                        c.SetFastStretch(true);
                        const Rect cell(p->kind * 50, 250, 50, 50);
                        // Only a fully opaque animal is stretched directly; a faded one goes
                        // through the cache.
                        if (p->alpha > 254) {
                            c.DrawImage(sheet, Rect(left, top, s, s), cell);
                        } else {
                            // A stretched picture cannot be faded in one step: stretch, then fade. The
                            // size changes only every few frames, so the stretch is kept.
                            c.DrawImage(fadingCells_.Get(sheet, cell, s, s, true), left, top);
                        }
                    } else {
                        // An abandoned animal is drawn unscaled from the sheet's row at y 350,
                        // clipped to s by s.
                        c.DrawImage(sheet, left - p->kind * 50, top - 350);
                    }
                };
                // The silhouette one pixel down and right first, then the animal over it.
                draw(Silhouettes(), 1);
                draw(animals, 0);
            } else if (p->walking) {
                // A walking animal is drawn at its cell plus its offset, with a follower again 6
                // pixels down and right.
                int x = CellX(p->col) + p->offsetX, y = CellY(p->row) + p->offsetY;
                if (!p->leader) {
                    x += 6;
                    y += 6;
                }
                Graphics c = g;
                c.ClipRect(x, y, 50, 50);
                if (p->alpha < 255) {
                    c.SetColor(Color(255, 255, 255, std::max(p->alpha, 0)));
                    c.SetColorizeImages(true);
                } else if (p->hinted) {
                    c.SetColor(Color(b.tips.hintPulse, b.tips.hintPulse, b.tips.hintPulse));
                    c.SetColorizeImages(true);
                }
                c.DrawImage(animals, x - p->kind * 50, y);
            }
        }
    }
}

// ---------------------------------------------------------------- the heads-up display

void BoardRenderer::DrawScore(Graphics& g) const {
    // The score shown is centred in the left panel, under the points label.
    std::string text = FormatScore(session_.shownScore);
    g.SetFont(assets_.Font(FontId::Score));
    g.SetColor(Color(255, 255, 255));
    g.DrawString(text, LeftCentre(assets_.Font(FontId::Score)->StringWidth(text)), 88);
    g.DrawImage(Img(Img::PointsText), CellX(0) - 40, 78);
}

void BoardRenderer::DrawSparkles(Graphics& g, const std::vector<Sparkle>& sparkles) const {
    Image* hearts = Img(Img::Hearts);
    for (const Sparkle& s : sparkles) {
        // r is how far the heart has risen, and f cycles four 15-pixel frames every 5 ticks, e.g.
        // frame 37 gives 7 % 4 = 3 and shifts the sheet up by 45. abs keeps a negative frame in
        // range.
        const int r = s.frame - s.seed;
        const int f = std::abs((s.frame / 5) % 4);
        Graphics c = g;
        c.ClipRect(s.x, s.y - r, 15, 15);
        // The sparkle fades with its remaining life.
        c.SetColor(Color(255, 255, 255, Clamp255(s.life)));
        c.SetColorizeImages(true);
        c.DrawImage(hearts, s.x, s.y - r - f * 15);
    }
}

void BoardRenderer::DrawFloatTexts(Graphics& g, const std::vector<FloatText>& texts) const {
    Image* star = Img(Img::Star);
    // Multiplier stars show in all game types but Puzzle and Stampede.
    const bool stars = session_.gameType != GameType::Puzzle && session_.gameType != GameType::Stampede;
    for (const FloatText& f : texts) {
        const int a = Clamp255(std::min(f.life, 255));
        const int w = assets_.Font(FontId::Colorless)->StringWidth(f.text);
        const Color color(f.color.red, f.color.green, f.color.blue, a);
        // The text is centred on a 30-pixel span starting at f.x, and its shadow fades along with
        // it.
        DrawShadowed(g, assets_.Font(FontId::Colorless), f.text, f.x + (30 - w) / 2, f.y, Color(220, 220, 220, a), color);
        if (!stars) continue;
        Graphics c = g;
        c.SetColor(color);
        c.SetColorizeImages(true);
        // Stars go in rows of four, 8 pixels apart, with the remaining one to three centred on a
        // last row. A multiplier of 6 gives four stars, then two at y0 + 8.
        int n = f.multiplier;
        const int x0 = f.x + 7;
        int y0 = f.y;
        while (n > 0) {
            if (n >= 4) {
                for (int dx : {-18, -6, 6, 18}) c.DrawImage(star, x0 + dx, y0);
                n -= 4;
                y0 += 8;
            } else {
                if (n == 3)
                    for (int dx : {-12, 0, 12}) c.DrawImage(star, x0 + dx, y0);
                else if (n == 2)
                    for (int dx : {-6, 6}) c.DrawImage(star, x0 + dx, y0);
                else
                    c.DrawImage(star, x0, y0);
                break;
            }
        }
    }
}

void BoardRenderer::DrawLevel(Graphics& g) const {
    // A negative level is shown as 0.
    const std::string digits = std::to_string(std::max(session_.level, 0));
    // Each digit beyond the first adds 10, e.g. level 12 gives w 66.
    const int w = 56 + 10 * (int(digits.size()) - 1);
    // x starts at the last digit; the loop steps 10 pixels left for each earlier digit.
    int x = (CellX(0) - 10 - w) / 2 + w - 10;
    Image* numbers = Img(Img::LevelNumbers);
    Graphics c = g;
    c.SetColor(Color(0, 0, 0));
    c.SetColorizeImages(true);
    // i-- > 0 visits the last index down to 0 and never wraps the unsigned index.
    for (size_t i = digits.size(); i-- > 0; x -= 10) {
        const int digit = digits[i] - '0';
        Graphics clip = c;
        clip.ClipRect(x, 309, 12, 18);
        // Digit glyphs lie 18 pixels apart in the picture; the 12 by 18 clip shows one, tinted
        // black.
        clip.DrawImage(numbers, x - digit * 18, 309);
    }
    // After the loop, x is 10 left of the first digit, so the label ends 38 pixels before that
    // digit.
    g.DrawImage(Img(Img::LevelText), x + 10 - 48, 309);
}

void BoardRenderer::DrawTip(const BoardParts& b, Graphics& g) const {
    const int alpha = Clamp255(b.tips.alpha);
    // Wrap keeps any tip index within the four tips.
    const auto& lines = kTips[Wrap(b.tips.index, 4)];
    Graphics c = g;
    c.SetColor(Color(255, 255, 255, alpha));
    c.SetColorizeImages(true);
    c.DrawImage(Img(Img::Scroll), -1, 325);
    g.SetFont(assets_.Font(FontId::GaramondTiny));
    g.SetColor(Color(0, 0, 0, alpha));
    for (int i = 0; i < 3; ++i)
        g.DrawString(lines[i], LeftCentre(assets_.Font(FontId::GaramondTiny)->StringWidth(lines[i])), 347 + 15 * i);
}

void BoardRenderer::DrawMessages(const BoardParts& b, Graphics& g) const {
    // No messages while PAUSED is shown instead.
    if (b.flow.paused || !host_.FocusState()) return;
    const char* message = nullptr;
    // A game-over screen suppresses the out-of-moves message, but Abandoning shows it regardless.
    if ((b.flow.state == BoardState::OutOfMoves || b.noMoves.shown) && !host_.GameOverShown()) {
        message = "No More Moves!";
    } else if (b.flow.state == BoardState::Abandoning) {
        message = "No More Moves!";
    } else if (b.flow.state == BoardState::Intro) {
        if (b.flow.showGetReady) message = "Get Ready!";
        // Animals dropping in from above stay hidden behind the sky's top rows.
        Graphics c = g;
        // The sky's top 7 rows over the board are redrawn from Rain1 through all of Intro, with or
        // without Get Ready.
        c.ClipRect(145, 0, 470, 7);
        c.DrawImage(Img(Img::Rain1), 0, 0);
    }
    if (message) {
        int w = assets_.Font(FontId::Big)->StringWidth(message);
        DrawShadowed(g, assets_.Font(FontId::Big), message, BoardCentre(w), 255, Color(0, 0, 0), Color(255, 255, 255));
    }
}

void BoardRenderer::DrawSpeedBonus(const Board& board, Graphics& g) const {
    const BoardParts& b = board.View();
    // Shown only while flooding or departing after a cleared board, and only in Action games.
    if (b.flow.state != BoardState::Flooding && b.flow.state != BoardState::Departing) return;
    if (!board.BoardCleared() || session_.gameType != GameType::Action) return;
    ImageFont* font = assets_.Font(FontId::GaramondSmall);
    char bonus[32];
    std::snprintf(bonus, sizeof bonus, "+ %d", b.combo.levelBonus);
    const int w = font->StringWidth(bonus), w2 = font->StringWidth("+ ");
    const int speedX = LeftCentre(font->StringWidth("SPEED")), bonusX = LeftCentre(font->StringWidth("BONUS"));
    // Shifting the centred "+ N" left by half the width of "+ " centres the number itself, with
    // the plus hanging to its left.
    const int plusX = LeftCentre(w) - w2 / 2;
    g.SetFont(font);
    auto draw = [&](int dx, int dy) {
        g.DrawString("SPEED", speedX + dx, 250 + dy);
        g.DrawString("BONUS", bonusX + dx, 272 + dy);
        g.DrawString(bonus, plusX + dx, 294 + dy);
    };
    // A half-transparent dark shadow over the 3 by 3 offsets, then white text on top.
    g.SetColor(Color(0, 0, 0, 150));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) draw(dx, dy);
    g.SetColor(Color(255, 255, 255, 255));
    draw(0, 0);
}

} // namespace Kalder
