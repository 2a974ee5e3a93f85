// The per-tick state machine: one call of Update is one 10 ms step.
#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

void Board::Update() {
    if (paused || !host->FocusState()) return;
    updateCount += 1;
    const int type = session.gameType;
    if ((host->SummaryShown() || host->GameOverShown()) && (waterY < -29 || type == GameType::Strategy)) {
        if (Every(6)) {
            UpdateFishes();
            UpdateBubbles();
            MarkDirty();
        }
        return;
    }
    if (Every(6)) frame6 += 1;
    if (Every(3000)) {
        if (type == GameType::Puzzle) effectiveLevel += 1;
        stampedeKinds += 1;
    }
    AbandonSequence();
    HeroIdle();

    TickFlags tick;
    PiecePass(tick);
    if (type == GameType::Puzzle) PuzzleRefill(tick);
    if (type == GameType::Stampede && state == BoardState::Playing) RiseStep();
    if (type == GameType::Stampede && state == BoardState::Playing) CloseStep();
    if (type == GameType::Puzzle) PuzzleChecks(tick);
    if (selection.size() < 2 && updateCount - lastActivityTick > 500 && state == BoardState::Playing &&
        type != GameType::Stampede) {
        ShowHint();
        lastActivityTick = updateCount;
    }
    if (state == BoardState::Intro) IntroStep(tick);
    Flights(tick);
    if (Every(2)) session.CountShownScore();
    if (Every(12)) Thunder();
    if (Every(12)) WarningStep();
    if (Every(6) && comboFlash > 0) comboFlash -= 1;
    if (Every(4)) frame4 += 1;
    if (Every(8)) frame8 += 1;
    if (Every(12)) frame12 += 1;
    if (state == BoardState::Abandoning && Every(6) && CountPlayable() > 0 && AnyMoveLeft() && waterY > arkLineY)
        state = BoardState::Playing;
    WaterAndEndStates();
    if (arkLeaving && Every(2)) arkX -= 1;
    if (orrinAboard && Every(14)) orrinFrame += 1;
    if (state == BoardState::Playing && waterY < 265) orrinAboard = true;
    if (Every(6)) {
        UpdateFishes();
        UpdateBubbles();
    }
    if (Every(3)) UpdateFloatTexts();
    UpdateSparkles();
    if (state == BoardState::OutOfMoves) fadeAlpha = std::min(fadeAlpha + 2, 255);
    if (Every(12)) {
        if (comboShowTimer > 0) comboShowTimer -= 1;
        if (tipTimer > 0) tipTimer -= 1;
    }
    tipAlpha = tipTimer > 0 ? std::min(tipAlpha + 4, 255) : std::max(tipAlpha - 4, 0);
    if (waterY <= arkLineY && (state == BoardState::Playing || state == BoardState::Abandoning)) EndLevel();
    glowPhase += 5 * glowDir;
    if (glowPhase < 0 || glowPhase > 171) {
        glowDir = -glowDir;
        glowPhase = std::clamp(glowPhase, 0, 171);
    }
    hintPulse += 5 * hintDir;
    if (hintPulse < 100 || hintPulse > 250) {
        hintDir = -hintDir;
        hintPulse = std::clamp(hintPulse, 100, 255);
    }
    if (BoardCleared() && state == BoardState::Playing && waterY >= arkLineY &&
        (type == GameType::Action || type == GameType::Strategy)) {
        if (type == GameType::Strategy) {
            ResetPathState();
            state = BoardState::Departing;
            host->ShowLevelSummary();
        } else {
            EndLevel();
            host->PlaySample(Sample::LevelUp);
        }
    }
    NoMovesCheck(tick);
    if (tick.landed) host->PlaySample(Sample::FallingClick);
    if ((tick.animating && Every(2)) || (!tick.animating && Every(4))) MarkDirty();
}

void Board::HeroIdle() {
    if (!Every(36) || orrinAboard) return;
    const bool happy = waterY > arkLineY + 100;
    if (Random(10) == 0) {
        const int w = Random(happy ? 3 : 4);
        static constexpr int happyAnims[3] = {58, 60, 62};
        static constexpr int sadAnims[4] = {64, 67, 69, 71};
        orrinAnim = happy ? happyAnims[w] : sadAnims[w];
        orrinFrame = 0;
    }
    if (Random(3) == 0) orrinFrame += 1;
    orrinFrame %= orrinAnim == 64 ? 3 : 2;
}

void Board::PiecePass(TickFlags& tick) {
    const int type = session.gameType;
    const bool falling = state == BoardState::Playing || state == BoardState::Abandoning || state == BoardState::Settling;
    for (int c = 0; c < kGridSize; ++c)
        for (int r = kGridSize - 1; r >= 0; --r) {
            Piece* p = grid[size_t(c)][size_t(r)].get();
            if (type == GameType::Stampede && state == BoardState::Playing) {
                if (!p->rescued) {
                    p->offsetX += p->offsetX > 0 ? -2 : (p->offsetX < 0 ? 2 : 0);
                    if (std::abs(p->offsetX) < 2) p->offsetX = 0;
                }
                if (p->offsetY > 0) {
                    p->offsetY -= 2;
                    if (p->offsetY < 2) p->offsetY = 0;
                }
            }
            if (p->idleFrame >= 1) {
                if (Every(20)) {
                    p->idleFrame += 1;
                    if (p->idleFrame >= 4) p->idleFrame = Random(5) != 0 ? 1 : 0;
                }
            } else if (Random(10000) == 0) {
                p->idleFrame = 1;
            }
            if (type == GameType::Puzzle &&
                (state == BoardState::Swapping || state == BoardState::SwappingBack) &&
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
            if ((gravity && p->offsetY < 0 && falling) || p->walking) tick.settled = false;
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
    if (PieceWaiting(false) && int(host->Milliseconds() - uint32_t(levelStartTime)) > 400) {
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
    if (waterY < waterStartY && session.gameType != GameType::Strategy) {
        waterY += 3;
        arkY = std::min(waterY - 55, 98);
    }
    showGetReady = true;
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
                        p->fallSpeed = 140;
                        const int rr = Random(6) + 1;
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
        if (MatchRows(true)) {
            while (MatchRows(true)) tick.settled = false;
            host->PlaySample(Sample::Pop);
        } else {
            state = BoardState::Playing;
        }
    } else {
        state = BoardState::Playing;
    }
    if (session.gameType == GameType::Stampede) {
        ClearSelection();
        ResetPathState();
    }
    if (session.gameType != GameType::Strategy) waterY = waterStartY;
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
    if (state != BoardState::Flooding && state != BoardState::Boarding && state != BoardState::Departing) return;
    for (auto& column : grid)
        for (auto& p : column)
            if (p->alpha < 255) {
                if (Every(2) && p->alpha > 0) p->alpha -= 2;
                p->offsetY += 1;
            }
}

void Board::Thunder() {
    if (lightningFlash) {
        if (Random(2) == 0) lightningFlash = false;
        return;
    }
    if (state != BoardState::Playing || session.gameType == GameType::Strategy) return;
    const double d = double(waterY - arkLineY) / double(418 - arkLineY) * 100.0;
    const int threshold = d < 10 ? 20 : d < 20 ? 15 : d < 35 ? 10 : d < 50 ? 4 : d < 75 ? 1 : 0;
    if (Random(250) < threshold) {
        lightningFlash = true;
        host->PlaySample(Random(2) == 0 ? Sample::Thunder3 : Sample::Thunder4);
        lastThunderTick = updateCount;
    }
}

void Board::WarningStep() {
    warningFlash = false;
    if (state != BoardState::Playing) return;
    if ((waterY < arkLineY + 10 && Every(60)) || (waterY >= arkLineY + 10 && waterY < arkLineY + 20 && Every(120))) {
        host->PlaySample(Sample::Warning);
        warningFlash = true;
    }
}

void Board::WaterAndEndStates() {
    const int type = session.gameType;
    if ((type == GameType::Action || type == GameType::Puzzle) && state == BoardState::Playing && Every(WaterStep()) &&
        CountPlayable() >= 1) {
        waterY -= 1;
        if (waterY < arkLineY + 20) ShowTip(2);
        return;
    }
    const bool cleared = BoardCleared();
    switch (state) {
    case BoardState::OutOfMoves:
        if (Every(6)) rampFrame += 1;
        if (rampFrame >= 4) state = BoardState::Flooding;
        break;
    case BoardState::Flooding:
        if (Every(6)) rampFrame += 1;
        waterY = std::min(waterY, height + 10);
        if (cleared && type == GameType::Action) {
            const int bonus = 2 * std::max(1, session.level / 2);
            levelBonus += bonus;
            session.AddSpeedBonus(bonus);
        }
        if (waterY + 20 <= arkLineY && type != GameType::Strategy && type != GameType::Puzzle) {
            state = BoardState::Departing;
            arkLeaving = true;
            SpawnFishes(1, true);
            if (cleared) host->ShowLevelSummary();
        }
        if ((type != GameType::Strategy && cleared) || session.bonusRound || host->GameOverShown()) {
            if (type != GameType::Strategy) waterY -= 1;
        } else {
            arkLeaving = true;
            if (type != GameType::Puzzle || waterY + 20 <= arkLineY) arkY -= 1;
            waterY -= 1;
            if (waterY < -19) {
                GameLost();
                state = BoardState::Departing;
            }
        }
        break;
    case BoardState::Boarding:
        if (orrinFrame > 10) {
            state = BoardState::Flooding;
            rampFrame += 1;
        }
        break;
    case BoardState::Departing:
        if (waterY > -30 && !(type == GameType::Strategy && cleared)) {
            arkLeaving = true;
            if (Every(2)) {
                waterY -= 1;
                arkY -= 1;
            }
            if (Every(6)) rampFrame += 1;
            if (!cleared && !sinkStarted) {
                for (auto& column : grid)
                    for (auto& p : column) p->alpha = 250;
                sinkStarted = true;
            }
            if (waterY % 30 == 0) SpawnFishes(1, true);
            if (waterY < -29) {
                if (!cleared && !session.bonusRound && !host->SummaryShown() && !host->GameOverShown())
                    GameLost();
                else if (session.bonusRound && !host->SummaryShown())
                    host->ShowLevelSummary();
            }
        } else if (waterY < -29 && type == GameType::Action && cleared) {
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
    if (session.gameType == GameType::Strategy && waterY > arkLineY) {
        state = BoardState::Departing;
        session.levelStartWater = waterY;
        host->ShowLevelSummary();
        return;
    }
    SpawnFishes(4, false);
    if (orrinAboard) {
        state = BoardState::Flooding;
    } else {
        orrinAboard = true;
        orrinFrame = 0;
        state = BoardState::Boarding;
    }
}

void Board::GameLost() {
    selected = nullptr;
    ResetPathState();
    host->PlaySample(Sample::GameOver);
    host->ShowGameOver();
}

} // namespace Kalder
