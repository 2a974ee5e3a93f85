#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kalder {

// The five best scores of all game types, best first, and their file "hiscores.dat": five records
// of a 2-byte name length, the name bytes, the score and a check value, all little-endian. A record
// whose check does not match keeps only its score modulo 256, so an edited score gains nothing.
class HighScoreTable {
public:
    static constexpr int kEntries = 5;
    // Longer names cannot be read back (and are cut when inserted).
    static constexpr size_t kMaxName = 255;
    // Five records of the longest names are 1325 bytes; a larger file is no table of ours.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    struct Entry {
        std::string name;
        int score = 0;
    };

    // What a read found.
    enum class ReadStatus {
        Missing, // no file: the defaults stand
        Ok,
        Damaged, // a record was cut short or had an impossible name length; it and the rest keep defaults
    };

    HighScoreTable() { SetDefaults(); }
    void SetDefaults();

    // 1..5: the place a score would take, 0 when it does not enter. An equal score does not
    // displace an entry.
    int PlaceOf(int score) const;
    // Inserts (name, score) at its place and returns the place; 0 (nothing changes) for an empty
    // name or a score that does not enter.
    int Insert(const std::string& name, int score);

    // The file's bytes. Parse reads as many whole records as there are; `tampered` counts the
    // records whose check did not match.
    ReadStatus Parse(std::string_view bytes, int* tampered = nullptr);
    std::string Serialize() const;
    // The check of a record: score XOR 0x6B1D27, then XOR 17 x b for every name byte b (signed).
    static int32_t Check(int32_t score, std::string_view name);

    // Reads the file at path (the defaults first). `problem` receives a description of a damaged
    // file or of one that could not be read (which counts as damaged). A damaged file is moved
    // aside to "PATH.bad" before anything replaces it.
    ReadStatus Read(const std::string& path, std::string* problem = nullptr);
    // Replaces the file whole (WriteFileAtomically), so the old table survives a failure halfway.
    // False, with the reason in `problem`, when that cannot be done.
    bool Write(const std::string& path, std::string* problem = nullptr) const;

    std::array<Entry, kEntries> entries;
};

// "st", "nd", "rd" or "th" for a place: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th.
const char* OrdinalSuffix(int place);

} // namespace Kalder
