#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Kalder {

// One grid cell as the saved game stores it (65 bytes).
struct SavedPiece {
    bool inSwap = false;
    bool hinted = false;
    int32_t col = 0;
    int32_t alpha = 255;
    bool dropping = false;
    int32_t kind = 14;
    bool targeted = false;
    int32_t origCol = 0, origRow = 0;
    bool matched = false;
    int32_t row = 0;
    double flySize = 50.0;
    int32_t fallSpeed = 0;
    int32_t pathStep = 0;
    float x = 0;
    int32_t offsetX = 0;
    float y = 0;
    int32_t offsetY = 0;
    int32_t flyTicks = 0;
};

// The saved-game file: a flat little-endian dump of the board's state and a few application
// fields, without padding (7961 bytes with the usual 2496-byte random state). Parsing checks the
// whole file before anything is used, so a damaged file is refused as a whole.
struct SavedGame {
    static constexpr int32_t kVersion = 2;
    static constexpr int kHeaderBytes = 184; // gravity .. effectiveLevel
    static constexpr int kPieceBytes = 65;
    static constexpr int kPieces = 81;
    // A saved game is 7961 bytes (less with a shorter random state); far larger is not one.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    int32_t version = kVersion;
    std::string randomState;
    bool gravity = false;
    int32_t gameType = 1;
    int32_t waterY = 418;
    int32_t state = 0;
    int32_t tickCounter = 0;
    int32_t lastThunderTick = 0;
    int32_t lastClickTick = 0;
    int32_t levelStartTime = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t lastActivityTick = 0;
    bool showGetReady = true;
    int32_t reserved3 = 0;
    bool lightningFlash = false;
    bool warningFlash = false;
    int32_t comboFlash = 0;
    int32_t arkX = 3, arkY = 98;
    int32_t fadeAlpha = 0;
    int32_t waterStartY = 418;
    int32_t frame4 = 0, frame8 = 15;
    int32_t arkLineY = 200;
    int32_t frame12 = 0;
    int32_t levelBonus = 0;
    int32_t lastKind = 14;
    int32_t comboCount = 1;
    int32_t combosThisLevel = 0;
    int32_t bestCombo = 1;
    int32_t tipIndex = 0;
    int32_t tipTimer = 0;
    int32_t comboShown = 2;
    int32_t comboShowTimer = 0;
    int32_t glowPhase = 0, glowDir = 1;
    int32_t hintPulse = 5, hintDir = 1;
    int32_t noMovesFade = 0;
    int32_t abandonScan = -1;
    int32_t abandonCount = 0;
    int32_t orrinFrame = 0;
    bool orrinAboard = false;
    int32_t orrinAnim = 62;
    int32_t rampFrame = 0;
    int32_t stampedeKinds = 3;
    int32_t stampedeRows = 1;
    bool bonusRound = false;
    bool sinkStarted = false;
    bool noMovesShown = false;
    int32_t level = 1;
    int32_t difficulty = 0;
    int32_t effectiveLevel = 1;
    std::array<SavedPiece, kPieces> pieces{}; // record k is grid[k / 9][k % 9]
    int32_t score = 0;
    int32_t shownScore = 0;

    std::string Serialize() const;
    // The file's contents, or nothing (with the reason in error) when it is truncated, longer than
    // its fields, of another version, or holds a value the game could never have written.
    static std::optional<SavedGame> Parse(const std::string& bytes, std::string* error);

    template <class Archive>
    void Fields(Archive& a);
    template <class Archive>
    static void PieceFields(Archive& a, SavedPiece& p);
};

} // namespace Kalder
