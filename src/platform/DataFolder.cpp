/*
 * Sets up the player's writable data folder, <data home>/orrinsdor. Its images and music are links
 * straight to the installed folders. Sounds and data are real folders holding one link per
 * installed file. Link and Mirror replace only links, never a real file or folder put at a name.
 * The first filesystem error stops the work and is returned as a one-line message.
 */
#include "platform/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Kalder::platform {

namespace {

constexpr const char* kFolderName = "orrinsdor";

// Points `link` at `target`, replacing a link that points elsewhere; a real file or folder the
// player put there is left alone.
void Link(const fs::path& target, const fs::path& link, std::error_code& ec) {
    std::error_code ignored;
    // A link is kept when it already points at the target; a link to anything else, such as an
    // older install's folder, is removed and made anew.
    if (fs::is_symlink(fs::symlink_status(link, ignored))) {
        if (fs::read_symlink(link, ignored) == target) return;
        fs::remove(link, ignored);
    } else if (fs::exists(fs::symlink_status(link, ignored))) {
        return;
    }
    if (fs::is_directory(target, ignored))
        fs::create_directory_symlink(target, link, ec);
    else
        fs::create_symlink(target, link, ec);
}

// A real folder with a link per installed file; links left from an older version are removed.
void Mirror(const fs::path& from, const fs::path& to, std::error_code& ec) {
    std::error_code ignored;
    // A link here, for example one made by Link, would make the links below land inside the
    // installed folder, so it is removed first.
    if (fs::is_symlink(fs::symlink_status(to, ignored))) fs::remove(to, ignored);
    fs::create_directories(to, ec);
    if (ec) return;
    // A dangling link names a file the current install no longer has; failures in this cleanup are
    // ignored.
    for (const auto& entry : fs::directory_iterator(to, ignored))
        if (entry.is_symlink(ignored) && !fs::exists(entry.path(), ignored)) fs::remove(entry.path(), ignored);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (ec) return;
        Link(entry.path(), to / entry.path().filename(), ec);
        if (ec) return;
    }
}

} // namespace

// Creating entries in a folder needs both write and search permission.
bool IsWritableFolder(const std::string& dir) { return access(dir.c_str(), W_OK | X_OK) == 0; }

// For example, a writable program folder that holds the installed marker still uses the player's
// folder.
bool UsesPlayerFolder(const std::string& programDir) {
    std::error_code ec;
    return !IsWritableFolder(programDir) || fs::exists(fs::path(programDir) / kInstalledMarker, ec);
}

std::string UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and HOME/.local/share is used instead.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share";
    // Empty when neither variable is usable; PrepareUserDataFolder then reports that.
    return {};
}

std::string PrepareUserDataFolder(const std::string& assetDir, const std::string& dataHome, std::string& error) {
    if (dataHome.empty()) {
        error = "no folder for the player's data (neither XDG_DATA_HOME nor HOME is set)";
        return {};
    }
    std::error_code ec;
    fs::path assets = fs::weakly_canonical(assetDir, ec);
    if (ec) assets = assetDir;
    fs::path own = fs::path(dataHome) / kFolderName;
    fs::create_directories(own, ec);
    // create_directories also succeeds on a folder that already exists, so writability is checked
    // on its own.
    if (!ec && !IsWritableFolder(own.string())) ec = std::make_error_code(std::errc::permission_denied);
    if (ec) {
        error = "cannot make the folder " + own.string() + ": " + ec.message();
        return {};
    }
    for (const char* folder : {"images", "music"}) {
        fs::path installed = fs::weakly_canonical(assets / folder, ec);
        if (ec) installed = assets / folder;
        Link(installed, own / folder, ec);
        if (ec) break;
    }
    for (const char* folder : {"sounds", "data"}) {
        // An error from the images and music links, or from the previous mirror, skips every later
        // folder.
        if (ec) break;
        fs::path installed = fs::weakly_canonical(assets / folder, ec);
        if (ec) installed = assets / folder;
        Mirror(installed, own / folder, ec);
    }
    if (ec) {
        error = "cannot prepare the folder " + own.string() + ": " + ec.message();
        return {};
    }
    return own.string();
}

} // namespace Kalder::platform
