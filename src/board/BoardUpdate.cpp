// The per-tick state machine: one call of Update is one 10 ms step.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

// Runs one tick. Order matters here, because PiecePass fills the TickFlags that IntroStep,
// Flights, NoMovesCheck and the final redraw read later in this same call.
void Board::Update() {
    // Returning before the count moves keeps updateCount frozen while paused or unfocused, which
    // UpdatesBeforeChange relies on.
    if (flow.paused || !host->FocusState()) return;
    // Starts over rather than overflow, after some 250 days of play.
    updateCount = updateCount == std::numeric_limits<int>::max() ? 0 : updateCount + 1;
    const int type = session.gameType;
    // While the summary or game-over screen is up, and the water is past -29 or the game is
    // Strategy, only the fish and bubbles move, every sixth tick.
    if ((host->SummaryShown() || host->GameOverShown()) && (water.y < -29 || type == GameType::Strategy)) {
        if (Every(6)) {
            UpdateFishes();
            UpdateBubbles();
            MarkDirty();
        }
        return;
    }
    if (Every(6)) clocks.frame6 += 1;
    // Every 3000 ticks (30 s at 10 ms), Puzzle raises its effective level; stampede.kinds grows by
    // one in every type.
    if (Every(3000)) {
        if (type == GameType::Puzzle) flow.effectiveLevel += 1;
        stampede.kinds += 1;
    }
    AbandonSequence();
    HeroIdle();

    TickFlags tick;
    PiecePass(tick);
    if (type == GameType::Puzzle) PuzzleRefill(tick);
    if (type == GameType::Stampede && flow.state == BoardState::Playing) RiseStep();
    // The state is read again after RiseStep, so CloseStep runs only if the board is still Playing
    // afterwards.
    if (type == GameType::Stampede && flow.state == BoardState::Playing) CloseStep();
    if (type == GameType::Puzzle) PuzzleChecks(tick);
    // After more than 500 ticks (5 s) without activity, with fewer than two pieces selected, a
    // hint shows; resetting lastActivityTick keeps further hints 500 ticks apart.
    if (pointer.selection.size() < 2 && updateCount - pointer.lastActivityTick > 500 &&
        flow.state == BoardState::Playing && type != GameType::Stampede) {
        ShowHint();
        pointer.lastActivityTick = updateCount;
    }
    if (flow.state == BoardState::Intro) IntroStep(tick);
    Flights(tick);
    if (Every(2)) session.CountShownScore();
    if (Every(12)) Thunder();
    if (Every(12)) WarningStep();
    if (Every(6) && combo.flash > 0) combo.flash -= 1;
    if (Every(4)) clocks.frame4 += 1;
    if (Every(8)) clocks.frame8 += 1;
    if (Every(12)) clocks.frame12 += 1;
    // Abandoning falls back to Playing once a playable piece and a move exist again and the water
    // is still below the ark line (a larger y is lower).
    if (flow.state == BoardState::Abandoning && Every(6) && CountPlayable() > 0 && AnyMoveLeft() &&
        water.y > water.arkLineY)
        flow.state = BoardState::Playing;
    WaterAndEndStates();
    if (water.arkLeaving && Every(2)) water.arkX -= 1;
    if (hero.aboard && Every(14)) hero.frame += 1;
    // Passing y 265 during play puts the hero aboard, which stops HeroIdle.
    if (flow.state == BoardState::Playing && water.y < 265) hero.aboard = true;
    if (Every(6)) {
        UpdateFishes();
        UpdateBubbles();
    }
    if (Every(3)) UpdateFloatTexts();
    UpdateSparkles();
    // The overlay fades in by 2 a tick, so it is opaque after about 128 ticks.
    if (flow.state == BoardState::OutOfMoves) noMoves.fadeAlpha = std::min(noMoves.fadeAlpha + 2, 255);
    if (Every(12)) {
        if (combo.showTimer > 0) combo.showTimer -= 1;
        if (tips.timer > 0) tips.timer -= 1;
    }
    // From 0, the tip reaches full alpha in 64 ticks, and it fades out at the same rate.
    tips.alpha = tips.timer > 0 ? std::min(tips.alpha + 4, 255) : std::max(tips.alpha - 4, 0);
    if (water.y <= water.arkLineY && (flow.state == BoardState::Playing || flow.state == BoardState::Abandoning))
        EndLevel();
    tips.glowPhase += 5 * tips.glowDir;
    // The glow bounces between 0 and 171 in steps of 5: from 170 it overshoots to 175, turns, and
    // is clamped back to 171.
    if (tips.glowPhase < 0 || tips.glowPhase > 171) {
        tips.glowDir = -tips.glowDir;
        tips.glowPhase = std::clamp(tips.glowPhase, 0, 171);
    }
    tips.hintPulse += 5 * tips.hintDir;
    // From 250 the pulse goes to 255, turns there because the clamp allows 255, then goes 250, 245
    // and on down to 100.
    if (tips.hintPulse < 100 || tips.hintPulse > 250) {
        tips.hintDir = -tips.hintDir;
        tips.hintPulse = std::clamp(tips.hintPulse, 100, 255);
    }
    // A cleared board, with the water not yet at the ark line, ends Action with the level-up
    // sound; Strategy departs and shows the summary instead.
    if (BoardCleared() && flow.state == BoardState::Playing && water.y >= water.arkLineY &&
        (type == GameType::Action || type == GameType::Strategy)) {
        if (type == GameType::Strategy) {
            ResetPathState();
            flow.state = BoardState::Departing;
            host->ShowLevelSummary();
        } else {
            EndLevel();
            host->PlaySample(Sample::LevelUp);
        }
    }
    NoMovesCheck(tick);
    if (tick.landed) host->PlaySample(Sample::FallingClick);
    // Both rates fall on even counts.
    if ((tick.animating && Every(2)) || (!tick.animating && Every(4))) MarkDirty();
}

// Update marks the board dirty only on even counts (every second, fourth or sixth), and not at
// all while paused or without the focus, which only input ends.
int Board::UpdatesBeforeChange() const {
    if (flow.paused || !host->FocusState()) return kNoChangeDue;
    const int next = updateCount == std::numeric_limits<int>::max() ? 0 : updateCount + 1;
    // 0 when the next Update lands on an even count and may redraw, 1 when one more tick must pass
    // first; the count wraps after the largest int exactly as in Update.
    return next % 2;
}

void Board::HeroIdle() {
    if (!Every(36) || hero.aboard) return;
    // With the water more than 100 pixels below the ark line the happy animations are used,
    // otherwise the sad ones.
    const bool happy = water.y > water.arkLineY + 100;
    if (Random(10) == 0) {
        const int w = Random(happy ? 3 : 4);
        static constexpr int happyAnims[3] = {58, 60, 62};
        static constexpr int sadAnims[4] = {64, 67, 69, 71};
        hero.anim = happy ? happyAnims[w] : sadAnims[w];
        hero.frame = 0;
    }
    if (Random(3) == 0) hero.frame += 1;
    // Animation 64 cycles three frames; every other animation cycles two.
    hero.frame %= hero.anim == 64 ? 3 : 2;
}

void Board::PiecePass(TickFlags& tick) {
    const int type = session.gameType;
    const bool falling =
        flow.state == BoardState::Playing || flow.state == BoardState::Abandoning || flow.state == BoardState::Settling;
    // Columns run left to right and each column from the bottom row up.
    for (int c = 0; c < kGridSize; ++c)
        for (int r = kGridSize - 1; r >= 0; --r) {
            Piece* p = grid[size_t(c)][size_t(r)].get();
            if (type == GameType::Stampede && flow.state == BoardState::Playing) {
                if (!p->rescued) {
                    // Unrescued pieces glide back 2 pixels a tick; a remainder under 2 snaps to 0,
                    // so an offset of 5 goes 3, 1, 0.
                    p->offsetX += p->offsetX > 0 ? -2 : (p->offsetX < 0 ? 2 : 0);
                    if (std::abs(p->offsetX) < 2) p->offsetX = 0;
                }
                if (p->offsetY > 0) {
                    p->offsetY -= 2;
                    if (p->offsetY < 2) p->offsetY = 0;
                }
            }
            // Frames 1 to 3 step every 20 ticks; after that the animation restarts at 1, or stops
            // at 0 one time in five. A resting piece starts it with a 1 in 10000 chance each tick.
            if (p->idleFrame >= 1) {
                if (Every(20)) {
                    p->idleFrame += 1;
                    if (p->idleFrame >= 4) p->idleFrame = Random(5) != 0 ? 1 : 0;
                }
            } else if (Random(10000) == 0) {
                p->idleFrame = 1;
            }
            if (type == GameType::Puzzle &&
                (flow.state == BoardState::Swapping || flow.state == BoardState::SwappingBack) &&
                (p->offsetX != 0 || p->offsetY != 0)) {
                for (int* o : {&p->offsetX, &p->offsetY}) {
                    *o += *o > 0 ? -2 : (*o < 0 ? 2 : 0);
                    if (std::abs(*o) < 2) *o = 0;
                }
                tick.animating = true;
                tick.settled = false;
            }
            if (p->walking) {
                WalkStep(p);
                tick.animating = true;
            } else if (GravityStep(c, r)) {
                tick.settled = false;
            }
            FallStep(p, tick);
            // A piece above its cell with gravity on, in a falling state, or a walking piece keeps
            // the board unsettled.
            if ((flow.gravity && p->offsetY < 0 && falling) || p->walking) tick.settled = false;
        }
}

bool Board::PieceWaiting(bool animalsOnly) const {
    for (auto& column : grid)
        for (auto& p : column)
            if (p->offsetY < 0 && !p->dropping && (!animalsOnly || p->IsAnimal())) return true;
    return false;
}

void Board::IntroStep(TickFlags& tick) {
    tick.animating = true;
    // After 400 ms, each tick releases the lowest waiting piece of a random column. The retry loop
    // ends because PieceWaiting has just found one. The unsigned subtraction survives a wrap of
    // the clock.
    if (PieceWaiting(false) && int(host->Milliseconds() - uint32_t(flow.levelStartTime)) > 400) {
        for (;;) {
            Piece* waiting = nullptr;
            const int c = Random(9);
            for (int r = kGridSize - 1; r >= 0 && !waiting; --r) {
                Piece* p = grid[size_t(c)][size_t(r)].get();
                if (p->offsetY < 0 && !p->dropping) waiting = p;
            }
            if (waiting) {
                waiting->dropping = true;
                break;
            }
        }
    }
    // Outside Strategy, the water sinks 3 pixels a tick toward its start, and the ark stays 55
    // pixels above it but never lower than y 98.
    if (water.y < water.startY && session.gameType != GameType::Strategy) {
        water.y += 3;
        water.arkY = std::min(water.y - 55, 98);
    }
    flow.showGetReady = true;
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            Piece* p = grid[size_t(c)][size_t(r)].get();
            if (Random(100) == 0) p->targeted = !p->targeted;
            if (Random(1750) == 0 && p->dropping && p->IsAnimal() && p->offsetY < 0)
                host->PlaySample(Sample::Win(p->kind));
            if (p->dropping && p->offsetY < 0) {
                if (Every(2)) {
                    p->offsetY += std::min(std::max(p->fallSpeed, 0), 35);
                    p->fallSpeed += 1;
                    // Landing at exactly zero counts too, or the piece would hang there for ever.
                    if (p->offsetY >= 0) {
                        p->offsetY = 0;
                        p->dropping = false;
                        // A landed piece restarts at 140 and counts down to 1, so the board rests
                        // about 139 ticks after the last landing.
                        p->fallSpeed = 140;
                        const int rr = Random(6) + 1;
                        // The click plays only when updateCount divides by a random 1..6, which
                        // thins out the sound when many pieces land.
                        if (updateCount % rr == 0) tick.landed = true;
                    }
                }
            } else if (!p->dropping && p->offsetY == 0 && p->fallSpeed > 1) {
                p->fallSpeed -= 1;
            }
        }
    bool resting = true;
    for (auto& column : grid)
        for (auto& p : column)
            if (p->offsetY < 0 || p->fallSpeed > 1) resting = false;
    if (!resting) return;
    for (auto& column : grid)
        for (auto& p : column) p->targeted = false;
    if (session.gameType == GameType::Puzzle) {
        // Puzzle removes ready-made matches before play; while any are found, the state stays
        // Intro and the check repeats after the next rest.
        if (MatchRows(true)) {
            while (MatchRows(true)) tick.settled = false;
            host->PlaySample(Sample::Pop);
        } else {
            flow.state = BoardState::Playing;
        }
    } else {
        flow.state = BoardState::Playing;
    }
    if (session.gameType == GameType::Stampede) {
        ClearSelection();
        ResetPathState();
    }
    // The 3-pixel steps can overshoot the start by up to 2, so the water is set to it exactly.
    if (session.gameType != GameType::Strategy) water.y = water.startY;
}

void Board::Flights(TickFlags& tick) {
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            Piece* p = grid[size_t(c)][size_t(r)].get();
            if (p->rescued) {
                FlyToArk(p);
                tick.animating = true;
            } else if (p->abandoned) {
                FlyOffBoard(p);
                tick.animating = true;
            }
        }
    if (flow.state != BoardState::Flooding && flow.state != BoardState::Boarding && flow.state != BoardState::Departing)
        return;
    for (auto& column : grid)
        for (auto& p : column)
            if (p->alpha < 255) {
                // A fading piece sinks a pixel a tick and loses 2 alpha every second tick, so 250
                // reaches 0 after 250 ticks.
                if (Every(2) && p->alpha > 0) p->alpha -= 2;
                p->offsetY += 1;
            }
}

void Board::Thunder() {
    // A flash ends on a coin toss at one of the later calls.
    if (weather.lightning) {
        if (Random(2) == 0) weather.lightning = false;
        return;
    }
    if (flow.state != BoardState::Playing || session.gameType == GameType::Strategy) return;
    // d is how far the water sits from the ark line, as a percentage of the span down to y 418.
    // With the line at 100 and the water at 150, d is about 15.7, giving 15 chances in 250.
    const double d = double(water.y - water.arkLineY) / double(418 - water.arkLineY) * 100.0;
    const int threshold = d < 10 ? 20 : d < 20 ? 15 : d < 35 ? 10 : d < 50 ? 4 : d < 75 ? 1 : 0;
    if (Random(250) < threshold) {
        weather.lightning = true;
        host->PlaySample(Random(2) == 0 ? Sample::Thunder3 : Sample::Thunder4);
        weather.lastThunderTick = updateCount;
    }
}

void Board::WarningStep() {
    weather.warning = false;
    if (flow.state != BoardState::Playing) return;
    // This runs only every 12 ticks. Within 10 pixels the warning sounds every 60 ticks, between
    // 10 and 20 pixels every 120; the flag lasts until the next call.
    if ((water.y < water.arkLineY + 10 && Every(60)) ||
        (water.y >= water.arkLineY + 10 && water.y < water.arkLineY + 20 && Every(120))) {
        host->PlaySample(Sample::Warning);
        weather.warning = true;
    }
}

void Board::WaterAndEndStates() {
    const int type = session.gameType;
    // The water rises a pixel every WaterStep ticks while a playable piece remains, and that tick
    // skips the end states.
    if ((type == GameType::Action || type == GameType::Puzzle) && flow.state == BoardState::Playing &&
        Every(WaterStep()) && CountPlayable() >= 1) {
        water.y -= 1;
        if (water.y < water.arkLineY + 20) ShowTip(2);
        return;
    }
    const bool cleared = BoardCleared();
    switch (flow.state) {
    case BoardState::OutOfMoves:
        if (Every(6)) water.rampFrame += 1;
        if (water.rampFrame >= 4) flow.state = BoardState::Flooding;
        break;
    case BoardState::Flooding:
        if (Every(6)) water.rampFrame += 1;
        water.y = std::min(water.y, height + 10);
        // While the board stays cleared, each Flooding tick adds 2 times half the level, at least
        // 2; level 6 adds 6 a tick.
        if (cleared && type == GameType::Action) {
            const int bonus = 2 * std::max(1, session.level / 2);
            combo.levelBonus += bonus;
            session.AddSpeedBonus(bonus);
        }
        // Outside Strategy and Puzzle, water 20 pixels past the ark line sends the ark away.
        if (water.y + 20 <= water.arkLineY && type != GameType::Strategy && type != GameType::Puzzle) {
            flow.state = BoardState::Departing;
            water.arkLeaving = true;
            SpawnFishes(1, true);
            if (cleared) host->ShowLevelSummary();
        }
        if ((type != GameType::Strategy && cleared) || session.bonusRound || host->GameOverShown()) {
            if (type != GameType::Strategy) water.y -= 1;
        } else {
            water.arkLeaving = true;
            if (type != GameType::Puzzle || water.y + 20 <= water.arkLineY) water.arkY -= 1;
            water.y -= 1;
            // Past y -19 with the level not won, the game is lost.
            if (water.y < -19) {
                GameLost();
                flow.state = BoardState::Departing;
            }
        }
        break;
    case BoardState::Boarding:
        if (hero.frame > 10) {
            flow.state = BoardState::Flooding;
            water.rampFrame += 1;
        }
        break;
    case BoardState::Departing:
        if (water.y > -30 && !(type == GameType::Strategy && cleared)) {
            water.arkLeaving = true;
            if (Every(2)) {
                water.y -= 1;
                water.arkY -= 1;
            }
            if (Every(6)) water.rampFrame += 1;
            // This runs once per sinking: alpha 250 makes Flights fade and sink every piece.
            if (!cleared && !water.sinkStarted) {
                for (auto& column : grid)
                    for (auto& p : column) p->alpha = 250;
                water.sinkStarted = true;
            }
            if (water.y % 30 == 0) SpawnFishes(1, true);
            // A failed level is lost unless a screen is already up; a bonus round shows its
            // summary instead.
            if (water.y < -29) {
                if (!cleared && !session.bonusRound && !host->SummaryShown() && !host->GameOverShown())
                    GameLost();
                else if (session.bonusRound && !host->SummaryShown())
                    host->ShowLevelSummary();
            }
        } else if (water.y < -29 && type == GameType::Action && cleared) {
            host->ShowLevelSummary();
        }
        break;
    default:
        break;
    }
}

void Board::EndLevel() {
    ResetPathState();
    RescueSelectedPair();
    // Strategy with the water below the ark line departs at once and keeps the water height for
    // the next level. Otherwise the hero boards first, unless already aboard.
    if (session.gameType == GameType::Strategy && water.y > water.arkLineY) {
        flow.state = BoardState::Departing;
        session.levelStartWater = water.y;
        host->ShowLevelSummary();
        return;
    }
    SpawnFishes(4, false);
    if (hero.aboard) {
        flow.state = BoardState::Flooding;
    } else {
        hero.aboard = true;
        hero.frame = 0;
        flow.state = BoardState::Boarding;
    }
}

void Board::GameLost() {
    pointer.selected = nullptr;
    ResetPathState();
    host->PlaySample(Sample::GameOver);
    // The save this game may have been resumed from is not offered again.
    host->DeleteSavedGame(session.SaveSlot());
    host->ShowGameOver();
}

} // namespace Kalder
