#pragma once
// What a hostile player's machine puts where the game expects one of its files: every reader of
// outside data must refuse each of these at once, with a reason, rather than block, read without
// end or take it for its contents.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Kalder::test {

struct HostileFile {
    const char* what;
    // Puts the thing at `path` (which does not exist yet); `limit` is the reader's size limit.
    bool (*make)(const std::string& path, size_t limit);
};

inline std::vector<HostileFile> HostileFiles() {
    return {
        {"a folder", [](const std::string& p, size_t) { return std::filesystem::create_directory(p); }},
        // With no writer, a blocking open of a pipe would wait for ever.
        {"a pipe", [](const std::string& p, size_t) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        // Endless zeros: a reader without a limit grows until the kernel ends the program.
        {"a link to /dev/zero", [](const std::string& p, size_t) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
        {"a file one byte over the limit",
         [](const std::string& p, size_t limit) {
             std::ofstream(p, std::ios::binary).close();
             return ::truncate(p.c_str(), off_t(limit) + 1) == 0;
         }},
    };
}

} // namespace Kalder::test
