#pragma once
#include <string>

namespace Kalder::platform {

// The XDG base-directory rule, one for every lookup: the variable's value when it is an absolute
// path; otherwise (unset, empty or relative, which the rules call invalid) $HOME + the default
// below it, when HOME is an absolute path; otherwise nothing, and the caller keeps nothing on disk
// rather than writing relative to wherever the program was started.
std::string XdgBaseFolder(const char* value, const char* home, const char* defaultBelowHome);

// The rule applied to the environment.
std::string XdgDataHome();   // $XDG_DATA_HOME, or ~/.local/share
std::string XdgCacheHome();  // $XDG_CACHE_HOME, or ~/.cache
std::string XdgConfigHome(); // $XDG_CONFIG_HOME, or ~/.config

} // namespace Kalder::platform
