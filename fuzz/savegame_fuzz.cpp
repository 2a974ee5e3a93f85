// The saved-game reader on arbitrary bytes: a file is either refused whole or read completely,
// and what was read writes back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto saved = Kalder::SavedGame::Parse(bytes, &error);
    if (saved) {
        if (saved->Serialize() != bytes) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
