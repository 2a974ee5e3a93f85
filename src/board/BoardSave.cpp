// Saved games: the board's state to and from its slot file.
#include <filesystem>

#include "board/Board.h"
#include "board/SavedGame.h"
#include "platform/Files.h"

namespace Kalder {

namespace {

namespace fs = std::filesystem;

} // namespace

// The saved game's fields and the live fields they hold, in the file's order: one list for both
// directions. visit(live, saved) is called for every pair.
template <class Self, class Saved, class Visit>
void Board::SavedFields(Self& b, Saved& g, Visit visit) {
    visit(b.flow.gravity, g.gravity);
    visit(b.session.gameType, g.gameType);
    visit(b.water.y, g.waterY);
    visit(b.flow.state, g.state);
    visit(b.updateCount, g.tickCounter);
    visit(b.weather.lastThunderTick, g.lastThunderTick);
    visit(b.pointer.lastClickTick, g.lastClickTick);
    visit(b.flow.levelStartTime, g.levelStartTime);
    visit(b.pointer.lastActivityTick, g.lastActivityTick);
    visit(b.flow.showGetReady, g.showGetReady);
    visit(b.weather.lightning, g.lightningFlash);
    visit(b.weather.warning, g.warningFlash);
    visit(b.combo.flash, g.comboFlash);
    visit(b.water.arkX, g.arkX);
    visit(b.water.arkY, g.arkY);
    visit(b.noMoves.fadeAlpha, g.fadeAlpha);
    visit(b.water.startY, g.waterStartY);
    visit(b.clocks.frame4, g.frame4);
    visit(b.clocks.frame8, g.frame8);
    visit(b.water.arkLineY, g.arkLineY);
    visit(b.clocks.frame12, g.frame12);
    visit(b.combo.levelBonus, g.levelBonus);
    visit(b.combo.lastKind, g.lastKind);
    visit(b.combo.count, g.comboCount);
    visit(b.combo.thisLevel, g.combosThisLevel);
    visit(b.combo.best, g.bestCombo);
    visit(b.tips.index, g.tipIndex);
    visit(b.tips.timer, g.tipTimer);
    visit(b.combo.shown, g.comboShown);
    visit(b.combo.showTimer, g.comboShowTimer);
    visit(b.tips.glowPhase, g.glowPhase);
    visit(b.tips.glowDir, g.glowDir);
    visit(b.tips.hintPulse, g.hintPulse);
    visit(b.tips.hintDir, g.hintDir);
    visit(b.noMoves.fade, g.noMovesFade);
    visit(b.noMoves.abandonScan, g.abandonScan);
    visit(b.noMoves.abandonCount, g.abandonCount);
    visit(b.hero.frame, g.orrinFrame);
    visit(b.hero.aboard, g.orrinAboard);
    visit(b.hero.anim, g.orrinAnim);
    visit(b.water.rampFrame, g.rampFrame);
    visit(b.stampede.kinds, g.stampedeKinds);
    visit(b.stampede.rows, g.stampedeRows);
    visit(b.session.bonusRound, g.bonusRound);
    visit(b.water.sinkStarted, g.sinkStarted);
    visit(b.noMoves.shown, g.noMovesShown);
    visit(b.session.level, g.level);
    visit(b.session.difficulty, g.difficulty);
    visit(b.flow.effectiveLevel, g.effectiveLevel);
    for (int k = 0; k < SavedGame::kPieces; ++k) {
        auto& p = *b.grid[size_t(k / 9)][size_t(k % 9)];
        auto& s = g.pieces[size_t(k)];
        visit(p.inSwap, s.inSwap);
        visit(p.hinted, s.hinted);
        visit(p.col, s.col);
        visit(p.alpha, s.alpha);
        visit(p.dropping, s.dropping);
        visit(p.kind, s.kind);
        visit(p.targeted, s.targeted);
        visit(p.origCol, s.origCol);
        visit(p.origRow, s.origRow);
        visit(p.matched, s.matched);
        visit(p.row, s.row);
        visit(p.flySize, s.flySize);
        visit(p.fallSpeed, s.fallSpeed);
        visit(p.pathStep, s.pathStep);
        visit(p.x, s.x);
        visit(p.offsetX, s.offsetX);
        visit(p.y, s.y);
        visit(p.offsetY, s.offsetY);
        visit(p.flyTicks, s.flyTicks);
    }
    visit(b.session.score, g.score);
    visit(b.session.shownScore, g.shownScore);
}

SavedGame Board::Capture() const {
    SavedGame g;
    g.randomState = random.Serialize();
    SavedFields(*this, g, [](const auto& live, auto& saved) { saved = live; });
    // Animals on their way out are dropped from the save.
    for (int k = 0; k < SavedGame::kPieces; ++k)
        if (grid[size_t(k / 9)][size_t(k % 9)]->IsLeaving()) g.pieces[size_t(k)].kind = Kind::Empty;
    return g;
}

void Board::Restore(const SavedGame& g) {
    CreateEmptyGrid();
    random.Deserialize(g.randomState);
    SavedFields(*this, g, [](auto& live, const auto& saved) { live = saved; });
    // The file does not carry the type to return to; bonus rounds only ever interrupt Action games.
    if (g.bonusRound) session.savedGameType = GameType::Action;
    // Nor the Stampede's waiting row: it is drawn anew, or every column would push up an empty row.
    if (session.gameType == GameType::Stampede) DrawWaitingRow();
    for (auto& column : grid)
        for (auto& p : column) p->walking = p->rescued = p->leader = p->abandoned = false;
}

bool Board::SaveGame(int slot, std::string* problem) {
    // A finished game leaves nothing to continue, not even the save it was resumed from.
    if (host->GameOverShown()) {
        host->DeleteSavedGame(slot);
        return false;
    }
    const bool fromSummary = host->SummaryShown();
    if (fromSummary) {
        flow.playGetReady = false;
        session.AdvanceLevel(this);
        host->CloseLevelSummary();
    }
    const std::string path = host->SavedGamePath(slot);
    // Nowhere to keep it (the start said so once).
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    // The slot's old file (the one this game may have been resumed from) is only ever replaced by
    // a complete new one, so a failure leaves the last good save.
    std::string why;
    if (!platform::WriteFileAtomically(path, Capture().Serialize(), &why)) {
        const std::string text = "The game could not be saved to " + path + ": " + why;
        if (problem)
            *problem = text;
        else
            host->ReportProblem(text);
        return false;
    }
    if (fromSummary) host->ShowSelectionScreen(false);
    return true;
}

bool Board::LoadGame(int slot) {
    flow.loadPending = false;
    const std::string path = host->SavedGamePath(slot);
    if (path.empty()) return false;
    const platform::FileRead file = platform::ReadFile(path, SavedGame::kMaxFileBytes);
    if (file.status == platform::FileRead::Status::Missing) return false;
    if (!file.Ok()) {
        host->ReportProblem("The saved game " + path + " could not be read (" + file.problem + "). A new game starts.");
        return false;
    }
    std::string why;
    std::optional<SavedGame> saved = SavedGame::Parse(file.Text(), &why);
    if (!saved) {
        // Keep the damaged file for inspection, out of the way of Continue.
        std::error_code ec;
        fs::rename(path, path + ".bad", ec);
        if (ec) host->DeleteSavedGame(slot);
        host->ReportProblem("The saved game " + path + " could not be resumed: " + why + ". A new game starts.");
        return false;
    }
    // The file stays until the game is saved again or ends: a failed save must not lose it.
    Restore(*saved);
    return true;
}

} // namespace Kalder
