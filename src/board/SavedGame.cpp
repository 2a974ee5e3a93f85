/*
 * Turns a SavedGame into its flat little-endian bytes and back. Serialize and Parse both run the
 * one field list in Fields and PieceFields: Serialize passes a Writer that appends bytes, and
 * Parse passes a Reader that consumes them. That shared list is therefore the file layout in both
 * directions. Parse reads the version first and then reads the whole file again through Fields. It
 * refuses leftover bytes, and only then runs Check, which rejects kinds, states and ranges the
 * game could not have written.
 */
#include "board/SavedGame.h"

#include <cmath>
#include <cstring>

#include "board/BoardTypes.h"

namespace Kalder {

namespace {

// std::bit_cast, which the browser build's C++ library does not have yet.
template <typename To, typename From>
To BitCast(const From& from) {
    // The sizes must match so that memcpy copies the whole object. Copying bytes, rather than
    // casting pointers, keeps the reinterpretation defined.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Appends each value low byte first. The methods take non-const references only so that Fields can
// call the same names on a Writer and on a Reader.
class Writer {
public:
    std::string out;
    void U8(bool& v) { out.push_back(v ? 1 : 0); }
    void I32(int32_t& v) { Raw(uint32_t(v), 4); }
    void F32(float& v) { Raw(BitCast<uint32_t>(v), 4); }
    void F64(double& v) { Raw(BitCast<uint64_t>(v), 8); }
    // A 32-bit length comes before the raw bytes, so a 2496-byte random state takes 2500 bytes.
    void Blob(std::string& s) {
        int32_t n = int32_t(s.size());
        I32(n);
        out += s;
    }

private:
    void Raw(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    }
};

// Consumes the input from pos_ onward. After the first failure every read returns 0 and error
// keeps the first reason, so Fields can run to its end without checking each call.
class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool failed = false;
    std::string error;

    void U8(bool& v) {
        uint64_t b = Raw(1);
        // Only 0 and 1 are flags; any other byte marks the file as damaged.
        if (b > 1) Fail("a flag is neither 0 nor 1");
        v = b == 1;
    }
    void I32(int32_t& v) { v = int32_t(uint32_t(Raw(4))); }
    void F32(float& v) { v = BitCast<float>(uint32_t(Raw(4))); }
    void F64(double& v) { v = BitCast<double>(Raw(8)); }
    void Blob(std::string& s) {
        int32_t n = 0;
        I32(n);
        if (failed) return;
        // pos_ never passes the end, so the subtraction cannot wrap. A negative length, or one
        // longer than what is left, is refused before substr is called.
        if (n < 0 || size_t(n) > in_.size() - pos_) {
            Fail("the random state's length is out of range");
            return;
        }
        s = in_.substr(pos_, size_t(n));
        pos_ += size_t(n);
    }
    size_t Remaining() const { return in_.size() - pos_; }
    // Only the first reason is kept, because later failures follow from it.
    void Fail(const std::string& why) {
        if (!failed) error = why;
        failed = true;
    }

private:
    uint64_t Raw(int bytes) {
        if (failed) return 0;
        // Comparing against the bytes left, rather than adding to pos_, cannot overflow.
        if (in_.size() - pos_ < size_t(bytes)) {
            Fail("the file is truncated");
            return 0;
        }
        uint64_t v = 0;
        // Bytes 01 02 00 00 give 0x0201, which is 513.
        for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(in_[pos_ + size_t(i)])) << (8 * i);
        pos_ += size_t(bytes);
        return v;
    }

    // A reference, so the string passed in must outlive the Reader.
    const std::string& in_;
    size_t pos_ = 0;
};

// Every value the game can write stays far inside these limits; beyond them the file is damaged.
constexpr int32_t kMaxCounter = 1000000000;
constexpr int32_t kMaxCoordinate = 100000;
constexpr int32_t kMaxOffset = 10000;

// Both bounds are inclusive.
bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
// NaN and the infinities are refused as well as values outside the range.
bool FiniteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

std::string CheckPiece(const SavedPiece& p) {
    if (!Kind::IsValid(p.kind)) return "a piece has an unknown kind";
    // A piece's cell fields may stray from its slot in play (falling placeholders copy the cell
    // below); everything that indexes the grid with them checks the range first.
    for (int32_t v : {p.col, p.row, p.origCol, p.origRow})
        if (!In(v, -kMaxCoordinate, kMaxCoordinate)) return "a piece's cell is out of range";
    if (!In(p.alpha, -kMaxOffset, kMaxOffset) || !In(p.offsetX, -kMaxOffset, kMaxOffset) ||
        !In(p.offsetY, -kMaxOffset, kMaxOffset) || !In(p.fallSpeed, -kMaxOffset, kMaxOffset))
        return "a piece's offsets are out of range";
    if (!In(p.pathStep, 0, kMaxOffset) || !In(p.flyTicks, 0, kMaxCounter)) return "a piece's counters are out of range";
    if (!FiniteIn(p.x, -kMaxCoordinate, kMaxCoordinate) || !FiniteIn(p.y, -kMaxCoordinate, kMaxCoordinate) ||
        !FiniteIn(p.flySize, 0, 1000))
        return "a piece's position is out of range";
    return "";
}

std::string Check(const SavedGame& g) {
    if (!GameType::IsValid(g.gameType)) return "the game type is unknown";
    if (!BoardState::IsValid(g.state)) return "the board state is unknown";
    // Only the difficulties 0, 4 and 8 are accepted.
    if (g.difficulty != 0 && g.difficulty != 4 && g.difficulty != 8) return "the difficulty is unknown";
    if (!In(g.level, 1, kMaxCounter) || !In(g.effectiveLevel, 0, kMaxCounter)) return "the level is out of range";
    if (!In(g.score, 0, 2000000000) || !In(g.shownScore, 0, 2000000000)) return "the score is out of range";
    // The update counter and what is stamped or counted from it grow for as long as a game is
    // played: any value a 32-bit counter holds is one the game may have written.
    for (int32_t v : {g.tickCounter, g.lastThunderTick, g.lastClickTick, g.lastActivityTick, g.frame4, g.frame8,
                      g.frame12})
        if (v < 0) return "an update counter is negative";
    for (int32_t v : {g.levelBonus, g.comboCount, g.combosThisLevel, g.bestCombo, g.comboShown, g.comboShowTimer,
                      g.tipTimer, g.abandonCount, g.orrinFrame, g.rampFrame, g.stampedeKinds, g.stampedeRows,
                      g.fadeAlpha, g.noMovesFade})
        if (!In(v, 0, kMaxCounter)) return "a counter is negative or too large";
    for (int32_t v : {g.waterY, g.waterStartY, g.arkLineY, g.arkX, g.arkY, g.comboFlash})
        if (!In(v, -kMaxCoordinate, kMaxCoordinate)) return "a position is out of range";
    if (!Kind::IsValid(g.lastKind)) return "the last kind is unknown";
    if (!In(g.tipIndex, 0, 3)) return "the tip is unknown";
    if (!In(g.abandonScan, -1, 80)) return "the abandon scan is out of range";
    // The glow phase runs 0..171 and the hint pulse 0..255, and each direction is exactly +1 or
    // -1.
    if (!In(g.glowPhase, 0, 171) || !In(g.hintPulse, 0, 255) || (g.glowDir != 1 && g.glowDir != -1) ||
        (g.hintDir != 1 && g.hintDir != -1))
        return "a pulse is out of range";
    // The hero's animation is accepted only as one of these seven values.
    switch (g.orrinAnim) {
    case 58: case 60: case 62: case 64: case 67: case 69: case 71: break;
    default: return "the hero's animation is unknown";
    }
    for (const SavedPiece& p : g.pieces) {
        std::string why = CheckPiece(p);
        if (!why.empty()) return why;
    }
    return "";
}

} // namespace

// The call order is the 65-byte record layout: 5 flags, 11 ints, 2 floats and 1 double, that is 5
// + 44 + 8 + 8 = 65. Reordering these calls changes the file format.
template <class A>
void SavedGame::PieceFields(A& a, SavedPiece& p) {
    a.U8(p.inSwap);
    a.U8(p.hinted);
    a.I32(p.col);
    a.I32(p.alpha);
    a.U8(p.dropping);
    a.I32(p.kind);
    a.U8(p.targeted);
    a.I32(p.origCol);
    a.I32(p.origRow);
    a.U8(p.matched);
    a.I32(p.row);
    a.F64(p.flySize);
    a.I32(p.fallSpeed);
    a.I32(p.pathStep);
    a.F32(p.x);
    a.I32(p.offsetX);
    a.F32(p.y);
    a.I32(p.offsetY);
    a.I32(p.flyTicks);
}

// Version, length-prefixed random state, the 184-byte header, 81 pieces of 65 bytes and two
// scores: 4 + 2500 + 184 + 5265 + 8 = 7961 bytes with a 2496-byte state.
template <class A>
void SavedGame::Fields(A& a) {
    a.I32(version);
    a.Blob(randomState);
    a.U8(gravity);
    for (int32_t* v : {&gameType, &waterY, &state, &tickCounter, &lastThunderTick, &lastClickTick, &levelStartTime,
                       &reserved1, &reserved2, &lastActivityTick})
        a.I32(*v);
    a.U8(showGetReady);
    a.I32(reserved3);
    a.U8(lightningFlash);
    a.U8(warningFlash);
    for (int32_t* v : {&comboFlash, &arkX, &arkY, &fadeAlpha, &waterStartY, &frame4, &frame8, &arkLineY, &frame12,
                       &levelBonus, &lastKind, &comboCount, &combosThisLevel, &bestCombo, &tipIndex, &tipTimer,
                       &comboShown, &comboShowTimer, &glowPhase, &glowDir, &hintPulse, &hintDir, &noMovesFade,
                       &abandonScan, &abandonCount, &orrinFrame})
        a.I32(*v);
    a.U8(orrinAboard);
    for (int32_t* v : {&orrinAnim, &rampFrame, &stampedeKinds, &stampedeRows}) a.I32(*v);
    a.U8(bonusRound);
    a.U8(sinkStarted);
    a.U8(noMovesShown);
    for (int32_t* v : {&level, &difficulty, &effectiveLevel}) a.I32(*v);
    for (SavedPiece& p : pieces) PieceFields(a, p);
    a.I32(score);
    a.I32(shownScore);
}

std::string SavedGame::Serialize() const {
    Writer w;
    // Fields takes non-const references for the Reader's sake, so the const Serialize works on a
    // copy.
    SavedGame copy = *this;
    copy.Fields(w);
    return std::move(w.out);
}

std::optional<SavedGame> SavedGame::Parse(const std::string& bytes, std::string* error) {
    // error may be null; the lambda then just returns an empty result.
    auto refuse = [error](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    SavedGame g;
    Reader r(bytes);
    // The version is read on its own first, so that a file of another version is refused with its
    // version number rather than with a range or length error.
    r.I32(g.version);
    if (r.failed) return refuse(r.error);
    if (g.version != kVersion) return refuse("the file has version " + std::to_string(g.version) + ", not 2");
    g.version = kVersion;
    // Fields() reads the version again; start over so the archive sees the whole file in order.
    Reader all(bytes);
    g.Fields(all);
    if (all.failed) return refuse(all.error);
    // Trailing bytes mean this is not a saved game of this layout.
    if (all.Remaining() != 0) return refuse("the file is longer than a saved game");
    // The values are checked only once the whole file has been read, so a damaged file yields
    // nothing at all.
    std::string why = Check(g);
    if (!why.empty()) return refuse(why);
    return g;
}

} // namespace Kalder
