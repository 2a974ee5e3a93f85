// The high-score reader on arbitrary bytes: it never reads or writes out of bounds, names stay
// within 255 bytes, and whatever it read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/HighScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Kalder::HighScoreTable table;
    table.Parse(bytes);
    for (const auto& e : table.entries)
        if (e.name.size() > Kalder::HighScoreTable::kMaxName) __builtin_trap();
    const std::string written = table.Serialize();
    Kalder::HighScoreTable again;
    int tampered = 0;
    if (again.Parse(written, &tampered) != Kalder::HighScoreTable::ReadStatus::Ok || tampered != 0) __builtin_trap();
    if (again.Serialize() != written) __builtin_trap();
    return 0;
}
