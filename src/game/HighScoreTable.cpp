/*
 * Keeps the five-entry table in memory and converts it to and from its file bytes. Read resets to
 * the defaults, loads the file through the platform and passes the bytes to Parse. Write hands
 * Serialize's bytes to a whole-file replacement. Check ties each score to its name, so Parse can
 * tell a record written here from an edited one.
 */
#include "game/HighScoreTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"

namespace Kalder {

namespace {

constexpr int32_t kCheckSeed = 0x6B1D27;

// Assembles `size` bytes starting at `at`, least significant first. The uint8_t cast keeps a byte
// above 127 from sign-extending; for example, bytes 0x10, 0x01 read as 0x0110, which is 272.
uint32_t ReadLe(std::string_view bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return v;
}

void WriteLe(std::string& out, uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

void HighScoreTable::SetDefaults() {
    entries = {{{"Rosalind", 1000}, {"Bettina", 900}, {"Orla", 800}, {"Lunde", 700}, {"Ferris", 500}}};
}

// Walks from the last entry upward, and each entry below the score moves the place to its own
// position, so the best such entry wins. With 1000, 900, 800, 700, 500, a score of 850 gives 3 and
// a score of 500 gives 0.
int HighScoreTable::PlaceOf(int score) const {
    int place = 0;
    for (int i = kEntries - 1; i >= 0; --i)
        if (entries[size_t(i)].score < score) place = i + 1;
    return place;
}

int HighScoreTable::Insert(const std::string& name, int score) {
    if (name.empty()) return 0;
    const int place = PlaceOf(score);
    if (place == 0) return 0;
    // At place 3, index 3 moves to 4 and index 2 moves to 3, the old fifth entry is lost, and the
    // new entry takes index 2.
    for (int i = kEntries - 1; i >= place; --i) entries[size_t(i)] = entries[size_t(i - 1)];
    entries[size_t(place - 1)] = {name.substr(0, kMaxName), score};
    return place;
}

int32_t HighScoreTable::Check(int32_t score, std::string_view name) {
    int32_t check = score ^ kCheckSeed;
    // Each byte is taken as signed, so a byte above 127 contributes a negative multiple of 17; 'A'
    // (65) XORs in 1105.
    for (char c : name) check ^= 17 * int32_t(int8_t(c));
    return check;
}

HighScoreTable::ReadStatus HighScoreTable::Parse(std::string_view bytes, int* tampered) {
    if (tampered) *tampered = 0;
    size_t at = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (bytes.size() - at < 2) return ReadStatus::Damaged;
        const size_t n = ReadLe(bytes, at, 2);
        // A record needs its name plus 8 bytes after the length field. The subtractions cannot
        // underflow, because `at` never passes the end.
        if (n > kMaxName || bytes.size() - at - 2 < n + 8) return ReadStatus::Damaged;
        std::string_view name = bytes.substr(at + 2, n);
        const auto score = int32_t(ReadLe(bytes, at + 2 + n, 4));
        const auto check = int32_t(ReadLe(bytes, at + 6 + n, 4));
        at += n + 10;
        Entry& e = entries[size_t(i)];
        e.name.assign(name);
        if (check == Check(score, name)) {
            e.score = score;
        } else {
            // An unchecked score of 99999 keeps 159.
            e.score = score % 256;
            if (tampered) ++*tampered;
        }
    }
    return ReadStatus::Ok;
}

std::string HighScoreTable::Serialize() const {
    std::string out;
    for (const Entry& e : entries) {
        std::string_view name(e.name.data(), std::min(e.name.size(), kMaxName));
        WriteLe(out, uint32_t(name.size()), 2);
        out += name;
        WriteLe(out, uint32_t(e.score), 4);
        WriteLe(out, uint32_t(Check(e.score, name)), 4);
    }
    return out;
}

HighScoreTable::ReadStatus HighScoreTable::Read(const std::string& path, std::string* problem) {
    SetDefaults();
    if (problem) problem->clear();
    const platform::FileRead file = platform::ReadFile(path, kMaxFileBytes);
    if (file.status == platform::FileRead::Status::Missing) return ReadStatus::Missing;
    if (!file.Ok()) {
        if (problem) *problem = "The high score file " + path + " could not be read (" + file.problem + "); the defaults stand.";
        return ReadStatus::Damaged;
    }
    int tampered = 0;
    ReadStatus status = Parse(file.Text(), &tampered);
    // The next write replaces the damaged file: a copy is kept beside it for inspection.
    std::error_code ec;
    if (status == ReadStatus::Damaged) std::filesystem::rename(path, path + ".bad", ec);
    if (problem) {
        if (status == ReadStatus::Damaged)
            *problem = "The high score file " + path + " is damaged; the entries it lacks are back at their defaults." +
                       (ec ? "" : " It is kept as " + path + ".bad.");
        else if (tampered > 0)
            *problem = "The high score file " + path + " has " + std::to_string(tampered) +
                       " altered score(s); they count only modulo 256.";
    }
    return status;
}

bool HighScoreTable::Write(const std::string& path, std::string* problem) const {
    std::string why;
    if (platform::WriteFileAtomically(path, Serialize(), &why)) return true;
    if (problem) *problem = path + ": " + why;
    return false;
}

const char* OrdinalSuffix(int place) {
    // A tens digit of 1 catches 10 to 19 and 110 to 119 before the units digit is looked at: 12
    // gives "th" and 22 gives "nd".
    if ((place % 100) / 10 == 1) return "th";
    switch (place % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

} // namespace Kalder
