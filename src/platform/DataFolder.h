#pragma once
#include <string>

namespace Kalder::platform {

// Where the game keeps what it writes. Run from a folder it may write (the build tree, an
// unpacked archive) it works there, beside its assets. Installed read-only, it works in a folder
// of the player's own, $XDG_DATA_HOME/orrinsdor (by default ~/.local/share/orrinsdor): `images`
// and `music` there are links to the installed folders, while `sounds` and `data` are real
// folders holding a link per installed file, so the decode caches and saved games written beside
// them land in the player's folder. High scores and crash reports go to its top.

bool IsWritableFolder(const std::string& dir);

// Whether the program installed in `programDir` works in the player's folder: when it may not
// write there, or when the installation marked it so (root may write anywhere, but an installed
// game must not keep one player's saves among the shared files).
bool UsesPlayerFolder(const std::string& programDir);
constexpr const char* kInstalledMarker = "installed.txt";

// $XDG_DATA_HOME when set to an absolute path, else $HOME/.local/share; empty without either.
std::string UserDataHome();

// Makes (or refreshes, after an update) the player's folder for the assets installed in
// `assetDir` under `dataHome`; returns its path, or empty with a reason in `error`.
std::string PrepareUserDataFolder(const std::string& assetDir, const std::string& dataHome, std::string& error);

} // namespace Kalder::platform
