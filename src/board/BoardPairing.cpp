// Pairs, points, combos, the walk and the flights.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

namespace {
// The water's time step shrinks as the level grows; below this it would outrun any player (and
// reach zero at effective level 204).
constexpr int kMinWaterStep = 4;

// Moves v toward zero by step and snaps to 0 once it is within step. TowardZero(50, 6) gives 44,
// 38, 32, 26, 20, 14, 8 and then 0: eight calls.
int TowardZero(int v, int step) {
    if (v > 0) v -= step;
    else if (v < 0) v += step;
    return std::abs(v) < step ? 0 : v;
}
} // namespace

// 34 - effectiveLevel / 6, never below 4: level 0 gives 34, level 60 gives 24, and level 180 or
// above gives 4.
int Board::WaterStep() const { return std::max(34 - effectiveLevel / 6, kMinWaterStep); }

void Board::MakePair(Piece* first, Piece* second) {
    selection.push_back(first);
    selection.push_back(second);
    // first's path gets the trail, and second's path is the same cells reversed, so the two walk
    // toward each other. first leads, and second becomes the selection.
    first->path.insert(first->path.end(), trail.begin(), trail.end());
    second->path.assign(first->path.rbegin(), first->path.rend());
    first->partner = second;
    second->partner = first;
    first->leader = true;
    second->leader = false;
    selected = second;
    host->PlaySample(Sample::Select);
}

void Board::RescueSelectedPair() {
    if (selection.empty()) return;
    lastActivityTick = updateCount;
    Piece* r = selection.back();
    const int k = r->kind;
    if (k == lastKind) {
        comboCount += 1;
        if (comboCount == 2) {
            combosThisLevel += 1;
            if (session.CountCombo()) ShowTip(3);
        }
        bestCombo = std::max(bestCombo, comboCount);
        session.NoteBestCombo(bestCombo);
        // Each combo pair pushes the water by (count - 1) × step, where step = 2 × max(1, level /
        // 2). At level 5 on combo 3, that is 8 in Action and 4 elsewhere, capped at height - 20.
        int step = 2 * std::max(1, session.level / 2);
        if (session.gameType == GameType::Action)
            waterY += (comboCount - 1) * step;
        else
            waterY += (comboCount - 1) * step / 2;
        waterY = std::min(waterY, height - 20);
        comboFlash = 3;
        host->PlaySample(Sample::Combo(std::min(comboCount, 8)));
        host->PlaySample(Sample::Pop);
        ShowCombo(comboCount, 12);
    } else {
        comboCount = 1;
        lastKind = k;
        host->PlaySample(Sample::Pop);
        host->PlaySample(Sample::Combo1);
    }
    // Base points are 10 × level + 10 × (difficulty / 4), multiplied by the combo count. Level 3,
    // difficulty 8, combo 2 gives (30 + 20) × 2 = 100.
    AddPoints(10 * session.level + 10 * (session.difficulty / 4), comboCount, Kind::KindColor(k), r->col, r->row);
    session.CountRescue(2);
    selected = nullptr;
    for (Piece* p : selection) {
        p->walking = true;
        p->pathStep = 0;
        p->offsetX = 0;
        p->offsetY = 0;
    }
    selection.clear();
    ResetPathState();
}

void Board::AddPoints(int points, int multiplier, const Color& color, int col, int row) {
    // Negative points are not multiplied, and their text records multiplier 0. The text colour is
    // 20 darker in each channel.
    long long gain = points >= 1 ? (long long)points * multiplier : points;
    session.AddScore(gain);
    char text[64];
    if (points < 0)
        std::snprintf(text, sizeof text, "-%d", -points);
    else if (session.gameType == GameType::Puzzle || session.gameType == GameType::Stampede)
        std::snprintf(text, sizeof text, "+%lld", gain);
    else
        std::snprintf(text, sizeof text, "%lld", gain);
    FloatText f;
    f.text = text;
    f.color = Color(std::max(color.red - 20, 0), std::max(color.green - 20, 0), std::max(color.blue - 20, 0), 255);
    f.x = CellX(col);
    f.y = CellY(row) + 25;
    f.life = 335;
    f.multiplier = points >= 1 ? multiplier : 0;
    floatTexts.push_back(std::move(f));
}

void Board::AddSparkle(int px, int py) {
    Sparkle s;
    s.x = px;
    s.y = py;
    s.seed = ProcessRandom::Next();
    s.frame = s.seed;
    s.life = 210;
    sparkles.push_back(s);
}

void Board::WalkStep(Piece* p) {
    auto land = [](Piece* q) {
        q->walking = false;
        q->rescued = true;
        q->path.clear();
        q->x = float(CellX(q->col));
        q->y = float(CellY(q->row));
    };
    Piece* mate = p->partner;
    // A pair whose partner is gone (it was freed under it) finishes alone, like one already rescued.
    if (!mate || mate->rescued) {
        land(p);
        return;
    }
    const int n = int(p->path.size());
    // The pair meets when the path is empty, when this piece has passed just over half of it (step
    // 4 of 7), or when the two drawn positions are within 5 px on both axes.
    bool meet = n == 0 || p->pathStep >= n / 2 + 1 ||
                (std::abs(CellX(mate->col) + mate->offsetX - CellX(p->col) - p->offsetX) < 5 &&
                 std::abs(CellY(mate->row) + mate->offsetY - CellY(p->row) - p->offsetY) < 5);
    if (meet) {
        land(p);
        land(mate);
        for (int i = 0; i < 4; ++i) {
            int sy = int(p->y) + 5 + Random(20);
            int sx = int(p->x) + 5 + Random(20);
            AddSparkle(sx, sy);
        }
        if (state != BoardState::Abandoning) host->PlaySample(Sample::Win(p->kind));
        return;
    }
    // At rest, the piece moves its cell one step toward the next segment and sets the offset to
    // ±50, so it is drawn from the old cell. A segment equal to the current cell just advances the
    // step.
    if (p->offsetX == 0 && p->offsetY == 0) {
        if (p->pathStep < n) {
            const TrailSegment& s = p->path[size_t(p->pathStep)];
            if (s.col < p->col) {
                p->col -= 1;
                p->offsetX = 50;
            } else if (s.col > p->col) {
                p->col += 1;
                p->offsetX = -50;
            } else if (s.row < p->row) {
                p->row -= 1;
                p->offsetY = 50;
            } else if (s.row > p->row) {
                p->row += 1;
                p->offsetY = -50;
            } else {
                p->pathStep += 1;
            }
        }
        return;
    }
    // Offsets shrink by 6 per update, so one 50-pixel cell is crossed in eight updates. The step
    // counts when both reach zero.
    p->offsetX = TowardZero(p->offsetX, 6);
    p->offsetY = TowardZero(p->offsetY, 6);
    if (p->offsetX == 0 && p->offsetY == 0) p->pathStep += 1;
}

// Flies about 5.3 px per update toward the ark's point (arkX + 66, arkY + 66). flySize shrinks by
// 0.2 per update, or 0.4 within 100 px, down to 35. Within 150 px, alpha is 105 + 2 × distance.
// When the flight ends, the cell becomes Empty.
void Board::FlyToArk(Piece* q) {
    const int tx = arkX + 66, ty = arkY + 66;
    q->flyTicks += 1;
    int dx = std::abs(tx - int(q->x)), dy = std::abs(ty - int(q->y));
    double dist = std::sqrt(double(dx * dx + dy * dy));
    q->flySize = std::max(q->flySize - 0.2, 35.0);
    if (dist < 100) q->flySize = std::max(q->flySize - 0.2, 35.0);
    if (dist < 150) q->alpha = 105 + 2 * int(dist);
    // At zero distance there is no direction to move in: the animal has arrived.
    bool ends = (q->x <= tx && q->y == ty) || q->flyTicks > 200 || dist == 0;
    if (!ends) {
        double sx = q->x > tx ? -1 : 1;
        // x is clamped to be no less than tx, so the animal only moves left or stays on the target
        // column.
        q->x = float(std::max(q->x + sx * 5.3 * dx / dist, double(tx)));
        if (q->y != ty) {
            double ny = q->y + (q->y > ty ? -1 : 1) * 5.3 * dy / dist;
            q->y = float(q->y > ty ? std::max(ny, double(ty)) : std::min(ny, double(ty)));
        }
        if (q->x == 0 || q->y == 0) ends = true;
    }
    if (ends) {
        q->rescued = false;
        q->kind = Kind::Empty;
    }
}

// Flies toward (width + 50, height + 50) by at least 1 px per axis per update. It stops once
// either axis reaches the target or after 200 ticks, and the cell becomes Empty.
void Board::FlyOffBoard(Piece* q) {
    const int tx = width + 50, ty = height + 50;
    q->flyTicks += 1;
    int dx = std::abs(tx - int(q->x)), dy = std::abs(ty - int(q->y));
    double dist = std::sqrt(double(dx * dx + dy * dy));
    bool ends = false;
    if (q->x < tx && q->y < ty && q->flyTicks <= 200 && dist > 0) {
        q->x = float(q->x + std::max(1.0, 5.3 * dx / dist));
        q->y = float(q->y + std::max(1.0, 5.3 * dy / dist));
    } else {
        ends = true;
    }
    if (q->x == 0 || q->y == 0) ends = true;
    if (ends) {
        q->abandoned = false;
        q->kind = Kind::Empty;
    }
}

} // namespace Kalder
