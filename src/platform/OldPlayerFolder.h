#pragma once
#include <string>

namespace Kalder::platform {

// Earlier versions made the player's folder a farm of links to the installed data: `images` and
// `music` linked whole, real `sounds` and `data` folders holding a link per installed file, the
// sound decode caches (cached_*.wav) among them and the saved games in `data`. At start the folder
// is put in today's shape: saved games move to its top, where today's game keeps them (a file
// already there that is as new or newer is never replaced: the older one stays where it was), the
// links and the old caches go, and `sounds` and `data` go too once nothing else is in them. Only
// links and files the game made are removed; anything else the player keeps there stays.
// Returns the problems met (one line each), empty when there were none.
std::string TidyOldPlayerFolder(const std::string& player);

} // namespace Kalder::platform
