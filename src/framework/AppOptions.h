#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"

namespace Kalder {

// What the command line asks of a run. Without options the game behaves as a player expects:
// a window, sound, the clock, the installed data and the player's own folders.
struct AppOptions {
    bool headless = false;
    std::optional<uint32_t> seed;
    int64_t ticks = -1; // end after this many fixed updates; -1 runs until closed
    std::string root;   // everything read and written under this folder instead of the usual places
    std::string demoRecord;
    std::string demoPlay;
    std::optional<bool> windowed; // overrides the stored screen mode
    int scale = 0;                // window enlargement; 0 chooses from the desktop
    std::vector<std::pair<int64_t, std::string>> screenshots; // after update N, write FILE.png
    std::string frameLog; // after every update, a line "update hash" of the screen's pixels
    std::string crashTest; // hidden: fault on purpose (segv, divide, stack, abort)
    std::string crashReport; // hidden: show the report saved in this file in the report window
    bool stats = false;   // the loop's statistics on standard error at the end
    bool showHelp = false;
    bool showVersion = false;

    // The backend the run asks for (platform/Backend.h): headless is the null one.
    const char* BackendName() const { return headless ? "null" : platform::WindowBackendName(); }
};

// Parses argv. On a bad option returns false with a message in `error`.
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& error);
std::string UsageText(const std::string& program);

} // namespace Kalder
