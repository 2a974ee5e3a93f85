/*
 * Turns the command line into an AppOptions and writes its usage text. ParseCommandLine walks argv
 * once and splits an inline "--name=value" into a name and a value. It matches each name against
 * the known options and passes numbers through ParseInteger's range check. Once every option is
 * read, it compares the two demo files with SameFile. It stops at the first bad option with a
 * message in error, and the options set before that one stay in place.
 */
#include "framework/AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Kalder {

namespace {

namespace fs = std::filesystem;

// Two names of one file: the same path once "." and ".." and links are resolved, or the same file
// on the disk (a hard link).
bool SameFile(const std::string& a, const std::string& b) {
    // Two error codes, because a failure on either path must send the comparison back to plain
    // text.
    std::error_code ec1, ec2;
    // equivalent only answers for files that exist. A demo about to be recorded does not exist
    // yet, so a false here falls through to comparing the resolved paths.
    if (fs::equivalent(a, b, ec1)) return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    // If either path could not be resolved, the two count as one file only when they are spelled
    // alike.
    return ec1 || ec2 ? a == b : ca == cb;
}

} // namespace

// Accepts only a whole base-10 number in [low, high]. For "12x", end stops on 'x' and the text is
// refused. A value too large for long long sets errno, and an empty text is refused before strtoll
// could read nothing as 0.
static bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        // Only a "--" option splits, and only at its first '='. "--seed=42" becomes arg "--seed"
        // and value "42", while "-h=1" stays whole and is unknown.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        // Takes the inline value if there was one, otherwise consumes the next argument. i moves
        // past that argument so the loop does not read it again as an option.
        auto needValue = [&](std::string& out) {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A flag written as "--stats=1" is refused with a message rather than accepted with its
        // value dropped.
        auto noValue = [&]() {
            if (hasInline) error = arg + " takes no value";
            return !hasInline;
        };
        std::string v;
        int64_t n = 0;
        if (arg == "--headless") {
            if (!noValue()) return false;
            o.headless = true;
        } else if (arg == "--windowed") {
            if (!noValue()) return false;
            o.windowed = true;
        } else if (arg == "--fullscreen") {
            if (!noValue()) return false;
            o.windowed = false;
        } else if (arg == "--stats") {
            if (!noValue()) return false;
            o.stats = true;
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--seed") {
            if (!needValue(v)) return false;
            // The upper bound is the largest uint32_t, so the cast below cannot wrap.
            if (!ParseInteger(v, 0, 0xFFFFFFFFll, n)) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return false;
            }
            o.seed = uint32_t(n);
        } else if (arg == "--ticks") {
            if (!needValue(v)) return false;
            if (!ParseInteger(v, 0, int64_t(1) << 40, n)) {
                error = "--ticks takes a whole number of updates";
                return false;
            }
            o.ticks = n;
        } else if (arg == "--scale") {
            if (!needValue(v)) return false;
            if (!ParseInteger(v, 1, 8, n)) {
                error = "--scale takes a whole number from 1 to 8";
                return false;
            }
            o.scale = int(n);
        } else if (arg == "--root") {
            // The value is stored in o.root before it is checked; if the check fails, the whole
            // parse fails anyway.
            if (!needValue(o.root)) return false;
            if (o.root.empty()) {
                error = "--root needs a folder";
                return false;
            }
            // Carrying on elsewhere would read other data and save where nobody looks.
            std::error_code ec;
            // An error from the query counts as "not a folder".
            if (!fs::is_directory(o.root, ec)) {
                error = "--root " + o.root + " is not a folder";
                return false;
            }
        } else if (arg == "--demo-record") {
            if (!needValue(o.demoRecord)) return false;
        } else if (arg == "--demo-play") {
            if (!needValue(o.demoPlay)) return false;
        } else if (arg == "--screenshot") {
            if (!needValue(v)) return false;
            size_t colon = v.find(':');
            // "500:shot.png" splits at the first colon into update 500 and the file "shot.png". A
            // missing colon, a bad number or an empty name after the colon is refused.
            if (colon == std::string::npos || !ParseInteger(v.substr(0, colon), 0, int64_t(1) << 40, n) ||
                colon + 1 >= v.size()) {
                error = "--screenshot takes UPDATE:FILE.png";
                return false;
            }
            // Each use appends another entry, so several screenshots can be asked for in one run.
            o.screenshots.emplace_back(n, v.substr(colon + 1));
        } else if (arg == "--frame-log") {
            if (!needValue(o.frameLog)) return false;
        } else if (arg == "--crash-test") {
            if (!needValue(o.crashTest)) return false;
        } else if (arg == "--crash-report") {
            if (!needValue(o.crashReport)) return false;
        } else {
            // Uses argv[i] rather than arg, so an inline value shows in the message exactly as
            // typed.
            error = "unknown option " + std::string(argv[i]);
            return false;
        }
    }
    // Checked after the loop, so the order of the two options does not matter, and a recording can
    // never be written to the file being replayed.
    if (!o.demoRecord.empty() && !o.demoPlay.empty() && SameFile(o.demoRecord, o.demoPlay)) {
        error = "--demo-record and --demo-play name the same file";
        return false;
    }
    return true;
}

// The option list is one literal built from adjacent strings; only the program name is spliced in.
std::string UsageText(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless             no window and no sound; time runs as fast as the machine allows\n"
           "  --seed N               seed the random source with N instead of the clock\n"
           "  --ticks N              quit normally after N updates (100 a second)\n"
           "  --root DIR             keep everything under DIR: the data read, saves, scores, caches\n"
           "  --demo-record FILE     record every input event to FILE\n"
           "  --demo-play FILE       replay the input events of FILE\n"
           "  --screenshot N:FILE    after update N, write the screen to FILE (PNG); repeatable\n"
           "  --frame-log FILE       after every update, write its number and a hash of the screen to FILE\n"
           "  --windowed             start in a window\n"
           "  --fullscreen           start full screen\n"
           "  --scale N              enlarge the window N times\n"
           "  --stats                at the end, write the main loop's statistics to standard error\n"
           "                         (also when the environment sets ORRIN_STATS=1)\n"
           "  --help                 show this text\n"
           "  --version              show the version\n";
}

} // namespace Kalder
