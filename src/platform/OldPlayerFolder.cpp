/*
 * Reshapes an older player folder. It first removes the top-level links, then goes through the
 * real sounds and data folders: links and cached_*.wav files are deleted, saved games move up to
 * the top, and each folder is removed once it is empty. Every test uses symlink_status, so a link
 * is judged as a link and never followed into the installed data. Problems are gathered as lines
 * in one string instead of being thrown; the top-level link removals and the final folder removal
 * add no lines.
 */
#include "platform/OldPlayerFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Kalder::platform {

namespace {

// symlink_status examines the entry itself; a missing entry is neither a link nor a regular file.
bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

bool IsPlainFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// savegameN.dat, and the savegameN.dat.bad a damaged save was kept as.
bool IsSavedGameName(const std::string& name) {
    // "savegame3.dat.bad" passes; "savegame3.txt" does not.
    return StartsWith(name, "savegame") && (EndsWith(name, ".dat") || EndsWith(name, ".dat.bad"));
}

void Note(std::string& problems, const std::string& line) { problems += line + "\n"; }

// Moves an old saved game to the folder's top unless a file as new or newer is there already.
void MoveSavedGame(const fs::path& from, const fs::path& to, std::string& problems) {
    std::error_code ec;
    // symlink_status counts even a dangling link at the target as present, and because it is not a
    // plain file the old save stays where it is.
    if (fs::exists(fs::symlink_status(to, ec))) {
        if (!IsPlainFile(to)) return;
        const auto oldTime = fs::last_write_time(from, ec);
        if (ec) return;
        const auto newTime = fs::last_write_time(to, ec);
        // Equal times keep the file already at the top. A failure to read either time also leaves
        // the old save in place.
        if (ec || newTime >= oldTime) return;
    }
    fs::rename(from, to, ec);
    if (ec) Note(problems, "cannot move the saved game " + from.string() + " to " + to.string() + ": " + ec.message());
}

} // namespace

std::string TidyOldPlayerFolder(const std::string& player) {
    std::string problems;
    // An empty player path means there is no folder this run, so there is nothing to tidy.
    if (player.empty()) return problems;
    const fs::path top(player);
    std::error_code ec;
    // Only links are removed here; real folders with these names are handled below.
    for (const char* linked : {"images", "music", "sounds", "data"})
        if (IsLink(top / linked)) fs::remove(top / linked, ec);

    for (const char* folder : {"sounds", "data"}) {
        const fs::path dir = top / folder;
        // If the link could not be removed above, symlink_status keeps it from passing as a
        // folder, so it is never walked into.
        if (!fs::is_directory(fs::symlink_status(dir, ec))) continue;
        // The entries are collected first so that removing and renaming them cannot disturb the
        // iteration.
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(dir, ec)) entries.push_back(entry.path());
        for (const fs::path& path : entries) {
            const std::string name = path.filename().string();
            // Each entry gets its own error code so that a failure is reported against its own
            // path; MoveSavedGame notes its own problems.
            std::error_code removed;
            if (IsLink(path)) {
                fs::remove(path, removed);
            } else if (IsPlainFile(path) && StartsWith(name, "cached_") && EndsWith(name, ".wav")) {
                fs::remove(path, removed);
            } else if (IsPlainFile(path) && IsSavedGameName(name)) {
                MoveSavedGame(path, top / name, problems);
            }
            if (removed) Note(problems, "cannot remove " + path.string() + ": " + removed.message());
        }
        // Only an empty folder goes; whatever else the player keeps there stays with it.
        if (fs::is_empty(dir, ec) && !ec) fs::remove(dir, ec);
    }
    return problems;
}

} // namespace Kalder::platform
