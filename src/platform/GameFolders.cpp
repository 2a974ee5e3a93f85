/*
 * Resolves the run's folders to absolute paths. FindDataFolder looks first in the program's own
 * folder and then in share/games one level above it, and accepts a folder only when all four asset
 * folders are there. The three factories fill the data, player, saves and cache paths either from
 * that lookup and the homes or from a single root. Join turns an empty folder into an empty path,
 * and that is how an empty home reaches PlayerFile and SavedGame as an empty result; no accessor
 * creates or checks anything on disk.
 */
#include "platform/GameFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/XdgFolders.h"

namespace fs = std::filesystem;

namespace Kalder::platform {

namespace {

// An empty folder gives an empty path rather than "/name", so a missing home never points at the
// file system's root. A trailing slash is not doubled: "/srv/" and "x" give "/srv/x".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A folder holding the baked assets: all four of their folders, so a stray "data" folder beside
// some other program is not taken for them.
bool HoldsGameData(const fs::path& folder) {
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    for (const char* part : {"images", "sounds", "music", "data"})
        if (!fs::is_directory(folder / part, ec)) return false;
    return true;
}

// When the current folder cannot be found, the path is kept as given. Either way lexically_normal
// drops "." and ".." parts, so "/opt/g/games/../bin" becomes "/opt/g/bin".
std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    return (ec ? fs::path(path) : full).lexically_normal().string();
}

} // namespace

std::string FindDataFolder(const std::string& programDir) {
    const fs::path program = fs::path(Absolute(programDir));
    if (HoldsGameData(program)) return program.string();
    // A program in /usr/games or /usr/bin has the parent /usr, so this probes
    // /usr/share/games/orrinsdor.
    const fs::path installed = (program.parent_path() / "share/games" / GameFolders::kName).lexically_normal();
    if (HoldsGameData(installed)) return installed.string();
    return {};
}

GameFolders GameFolders::UnderRoot(const std::string& root) {
    GameFolders f;
    // The data and the player's files share the root, and the saved games sit in root/data beside
    // the assets.
    f.data_ = f.player_ = Absolute(root);
    f.saves_ = Join(f.data_, "data");
    f.cache_ = Join(f.data_, "cache");
    return f;
}

GameFolders GameFolders::ForPlayer(const std::string& programDir, const std::string& dataHome,
                                   const std::string& cacheHome) {
    GameFolders f;
    f.data_ = FindDataFolder(programDir);
    // The data path still falls back to an absolute folder so every path stays usable; the player
    // and cache folders below are set all the same.
    if (f.data_.empty()) {
        f.data_ = Absolute(programDir);
        f.problem_ = "The game's pictures and sounds are neither beside the program (" + f.data_ +
                     ") nor in ../share/games/" + kName + " from it.";
    }
    // The saved games live at the top of the player's folder, and an empty dataHome leaves both
    // paths empty through Join.
    f.player_ = f.saves_ = Join(dataHome, kName);
    f.cache_ = Join(cacheHome, kName);
    return f;
}

GameFolders GameFolders::ForRun(const std::string& root) {
    if (!root.empty()) return UnderRoot(root);
    return ForPlayer(ExecutableDir(), XdgDataHome(), XdgCacheHome());
}

std::string GameFolders::DataFile(const std::string& name) const { return Join(data_, name); }

std::string GameFolders::PlayerFile(const std::string& name) const { return Join(player_, name); }

// Slot 2 gives <saves>/savegame2.dat.
std::string GameFolders::SavedGame(int slot) const {
    return Join(saves_, "savegame" + std::to_string(slot) + ".dat");
}

} // namespace Kalder::platform
