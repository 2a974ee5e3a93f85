#pragma once
#include <string>

namespace Kalder::platform {

// Where the game reads its data and keeps what it writes: every path the game opens comes from
// here, absolute, so nothing depends on the folder the program was started from.
//   data    pictures, sounds, music and font descriptors; only ever read
//   player  high scores and the crash report; the saved games in `saves`
//   cache   decode caches, rebuilt from the data whenever they are missing or stale
// A player's run reads the data found from the program's own location (the build tree or the
// installation) and keeps the rest in the XDG folders; --root puts all of it under one folder.
// An empty player or cache folder means nothing of that kind is kept this run.
class GameFolders {
public:
    static constexpr const char* kName = "orrinsdor";

    // Everything under `root`: the data as root/images, root/sounds, root/music, root/data; the
    // saved games in root/data, high scores and crash report at its top, decode caches in root/cache.
    static GameFolders UnderRoot(const std::string& root);
    // The game run by a player from `programDir`: the data found by FindDataFolder, the player's
    // files in `dataHome`/orrinsdor and the caches in `cacheHome`/orrinsdor (an empty home keeps
    // nothing of its kind).
    static GameFolders ForPlayer(const std::string& programDir, const std::string& dataHome,
                                 const std::string& cacheHome);
    // The run's folders: UnderRoot(root) when a root is given, else ForPlayer from the running
    // program's folder and the XDG data and cache homes.
    static GameFolders ForRun(const std::string& root);

    const std::string& Data() const { return data_; }
    const std::string& Player() const { return player_; }
    const std::string& Saves() const { return saves_; }
    const std::string& Cache() const { return cache_; }

    // `name` ("images/title", "data/fontbig.txt") in the data folder.
    std::string DataFile(const std::string& name) const;
    // `name` in the player's folder; empty when there is none.
    std::string PlayerFile(const std::string& name) const;
    // Save slot `slot`'s file; empty when there is no player folder.
    std::string SavedGame(int slot) const;

    // What the lookup could not find, as a line for standard error; empty when all was found.
    const std::string& Problem() const { return problem_; }

private:
    std::string data_, player_, saves_, cache_, problem_;
};

// The data of the program in `programDir`: the folder itself when the baked assets are beside the
// program (the build tree), else <prefix>/share/games/orrinsdor for a program in <prefix>/games
// (where the package puts it) or <prefix>/bin. Empty when neither holds them.
std::string FindDataFolder(const std::string& programDir);

} // namespace Kalder::platform
