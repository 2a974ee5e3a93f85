/*
 * Resolves XDG base folders: each public lookup reads its variable and HOME from the environment
 * and passes both to XdgBaseFolder, which does all the choosing on plain strings.
 */
#include "platform/XdgFolders.h"

#include <cstdlib>

namespace Kalder::platform {

namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

std::string FromEnvironment(const char* variable, const char* defaultBelowHome) {
    return XdgBaseFolder(std::getenv(variable), std::getenv("HOME"), defaultBelowHome);
}

} // namespace

std::string XdgBaseFolder(const char* value, const char* home, const char* defaultBelowHome) {
    if (Absolute(value)) return value;
    if (!Absolute(home)) return {};
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // A HOME of "/" (or "///", trimmed to "/") becomes empty, so the result is "/.config" and not
    // "//.config".
    if (base == "/") base.clear();
    return base + "/" + defaultBelowHome;
}

std::string XdgDataHome() { return FromEnvironment("XDG_DATA_HOME", ".local/share"); }
std::string XdgCacheHome() { return FromEnvironment("XDG_CACHE_HOME", ".cache"); }
std::string XdgConfigHome() { return FromEnvironment("XDG_CONFIG_HOME", ".config"); }

} // namespace Kalder::platform
