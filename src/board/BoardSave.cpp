// Saved games: the board's state to and from its slot file.
#include <filesystem>

#include "board/Board.h"
#include "board/SavedGame.h"
#include "platform/Files.h"

namespace Kalder {

namespace {

namespace fs = std::filesystem;

// A saved game is about 8 KB; anything far larger is not one.
constexpr size_t kMaxSavedGameBytes = 1 << 20;

} // namespace

SavedGame Board::Capture() const {
    SavedGame g;
    g.randomState = random.Serialize();
    g.gravity = gravity;
    g.gameType = session.gameType;
    g.waterY = waterY;
    g.state = state;
    g.tickCounter = updateCount;
    g.lastThunderTick = lastThunderTick;
    g.lastClickTick = lastClickTick;
    g.levelStartTime = levelStartTime;
    g.lastActivityTick = lastActivityTick;
    g.showGetReady = showGetReady;
    g.lightningFlash = lightningFlash;
    g.warningFlash = warningFlash;
    g.comboFlash = comboFlash;
    g.arkX = arkX;
    g.arkY = arkY;
    g.fadeAlpha = fadeAlpha;
    g.waterStartY = waterStartY;
    g.frame4 = frame4;
    g.frame8 = frame8;
    g.arkLineY = arkLineY;
    g.frame12 = frame12;
    g.levelBonus = levelBonus;
    g.lastKind = lastKind;
    g.comboCount = comboCount;
    g.combosThisLevel = combosThisLevel;
    g.bestCombo = bestCombo;
    g.tipIndex = tipIndex;
    g.tipTimer = tipTimer;
    g.comboShown = comboShown;
    g.comboShowTimer = comboShowTimer;
    g.glowPhase = glowPhase;
    g.glowDir = glowDir;
    g.hintPulse = hintPulse;
    g.hintDir = hintDir;
    g.noMovesFade = noMovesFade;
    g.abandonScan = abandonScan;
    g.abandonCount = abandonCount;
    g.orrinFrame = orrinFrame;
    g.orrinAboard = orrinAboard;
    g.orrinAnim = orrinAnim;
    g.rampFrame = rampFrame;
    g.stampedeKinds = stampedeKinds;
    g.stampedeRows = stampedeRows;
    g.bonusRound = session.bonusRound;
    g.sinkStarted = sinkStarted;
    g.noMovesShown = noMovesShown;
    g.level = session.level;
    g.difficulty = session.difficulty;
    g.effectiveLevel = effectiveLevel;
    for (int k = 0; k < SavedGame::kPieces; ++k) {
        const Piece& p = *grid[size_t(k / 9)][size_t(k % 9)];
        SavedPiece& s = g.pieces[size_t(k)];
        s.inSwap = p.inSwap;
        s.hinted = p.hinted;
        s.col = p.col;
        s.alpha = p.alpha;
        s.dropping = p.dropping;
        // Animals on their way out are dropped from the save.
        s.kind = p.IsLeaving() ? Kind::Empty : p.kind;
        s.targeted = p.targeted;
        s.origCol = p.origCol;
        s.origRow = p.origRow;
        s.matched = p.matched;
        s.row = p.row;
        s.flySize = p.flySize;
        s.fallSpeed = p.fallSpeed;
        s.pathStep = p.pathStep;
        s.x = p.x;
        s.offsetX = p.offsetX;
        s.y = p.y;
        s.offsetY = p.offsetY;
        s.flyTicks = p.flyTicks;
    }
    g.score = session.score;
    g.shownScore = session.shownScore;
    return g;
}

void Board::Restore(const SavedGame& g) {
    CreateEmptyGrid();
    random.Deserialize(g.randomState);
    gravity = g.gravity;
    session.gameType = g.gameType;
    waterY = g.waterY;
    state = g.state;
    updateCount = g.tickCounter;
    lastThunderTick = g.lastThunderTick;
    lastClickTick = g.lastClickTick;
    levelStartTime = g.levelStartTime;
    lastActivityTick = g.lastActivityTick;
    showGetReady = g.showGetReady;
    lightningFlash = g.lightningFlash;
    warningFlash = g.warningFlash;
    comboFlash = g.comboFlash;
    arkX = g.arkX;
    arkY = g.arkY;
    fadeAlpha = g.fadeAlpha;
    waterStartY = g.waterStartY;
    frame4 = g.frame4;
    frame8 = g.frame8;
    arkLineY = g.arkLineY;
    frame12 = g.frame12;
    levelBonus = g.levelBonus;
    lastKind = g.lastKind;
    comboCount = g.comboCount;
    combosThisLevel = g.combosThisLevel;
    bestCombo = g.bestCombo;
    tipIndex = g.tipIndex;
    tipTimer = g.tipTimer;
    comboShown = g.comboShown;
    comboShowTimer = g.comboShowTimer;
    glowPhase = g.glowPhase;
    glowDir = g.glowDir;
    hintPulse = g.hintPulse;
    hintDir = g.hintDir;
    noMovesFade = g.noMovesFade;
    abandonScan = g.abandonScan;
    abandonCount = g.abandonCount;
    orrinFrame = g.orrinFrame;
    orrinAboard = g.orrinAboard;
    orrinAnim = g.orrinAnim;
    rampFrame = g.rampFrame;
    stampedeKinds = g.stampedeKinds;
    stampedeRows = g.stampedeRows;
    session.bonusRound = g.bonusRound;
    // The file does not carry the type to return to; bonus rounds only ever interrupt Action games.
    if (g.bonusRound) session.savedGameType = GameType::Action;
    sinkStarted = g.sinkStarted;
    noMovesShown = g.noMovesShown;
    session.level = g.level;
    session.difficulty = g.difficulty;
    effectiveLevel = g.effectiveLevel;
    for (int k = 0; k < SavedGame::kPieces; ++k) {
        Piece& p = *grid[size_t(k / 9)][size_t(k % 9)];
        const SavedPiece& s = g.pieces[size_t(k)];
        p.inSwap = s.inSwap;
        p.hinted = s.hinted;
        p.col = s.col;
        p.alpha = s.alpha;
        p.dropping = s.dropping;
        p.kind = s.kind;
        p.targeted = s.targeted;
        p.origCol = s.origCol;
        p.origRow = s.origRow;
        p.matched = s.matched;
        p.row = s.row;
        p.flySize = s.flySize;
        p.fallSpeed = s.fallSpeed;
        p.pathStep = s.pathStep;
        p.x = s.x;
        p.offsetX = s.offsetX;
        p.y = s.y;
        p.offsetY = s.offsetY;
        p.flyTicks = s.flyTicks;
        p.walking = p.rescued = p.leader = p.abandoned = false;
    }
    session.score = g.score;
    session.shownScore = g.shownScore;
}

bool Board::SaveGame(int slot) {
    host->DeleteSavedGame(slot);
    if (host->GameOverShown()) return false;
    const bool fromSummary = host->SummaryShown();
    if (fromSummary) {
        playGetReady = false;
        session.AdvanceLevel(this);
        host->CloseLevelSummary();
    }
    const std::string path = host->SavedGamePath(slot);
    std::error_code ec;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::string why;
    if (!platform::WriteFileAtomically(path, Capture().Serialize(), &why)) {
        host->ReportProblem("The game could not be saved to " + path + ": " + why);
        return false;
    }
    if (fromSummary) host->ShowSelectionScreen(false);
    return true;
}

bool Board::LoadGame(int slot) {
    loadPending = false;
    const std::string path = host->SavedGamePath(slot);
    const platform::FileRead file = platform::ReadFile(path, kMaxSavedGameBytes);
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
    Restore(*saved);
    host->DeleteSavedGame(slot);
    return true;
}

} // namespace Kalder
