// Where the game finds its data and keeps the player's files: the XDG rule, the data folder found
// from the program's location, and an earlier version's player folder put in today's shape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/GameFolders.h"
#include "platform/OldPlayerFolder.h"
#include "platform/SettingsStore.h"
#include "platform/XdgFolders.h"

namespace fs = std::filesystem;

namespace Kalder::platform {
namespace {

// Each instance is a fresh folder named by process id and a per-process counter, so several in one
// test stay apart. It is removed on destruction without throwing.
class Scratch {
public:
    Scratch() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("orrin-folders-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Builds a path inside the scratch folder, as in s / "usr/games".
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Creates the parent folders first, so one call can place a file at any depth.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Backdates the modification time. The migration tests use it to make one copy of a save older
// than the other.
void SetAge(const fs::path& file, int secondsAgo) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

// The four folders of baked assets.
void MakeGameData(const fs::path& folder) {
    for (const char* part : {"images", "sounds", "music", "data"}) fs::create_directories(folder / part);
}

// One environment variable set (or unset) for a scope.
class ScopedVariable {
public:
    // A null value unsets the variable. The name pointer is kept as given, so it must outlive the
    // object; string literals do.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Read from the table: an absolute value is used as it is. An unset, empty or relative value falls
// back to home plus the suffix, with no doubled slash after a home ending in "/". A home of "/"
// still gives "/.local/share". With no absolute value and no absolute home the result is empty.
TEST(XdgFolders, OneRuleForEveryLookup) {
    const struct {
        const char* value;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/home/ann", "/srv/data"},
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann", "/home/ann/.local/share"},             // empty counts as unset
        {"relative/data", "/home/ann", "/home/ann/.local/share"}, // relative is invalid: ignored
        {".", "/home/ann/", "/home/ann/.local/share"},
        {nullptr, "/", "/.local/share"},
        {"/srv/data", nullptr, "/srv/data"},                      // an absolute value needs no home
        {nullptr, nullptr, ""},                                   // nowhere: nothing is kept
        {"", "", ""},
        {"relative", "also/relative", ""},                        // never relative to the working folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgBaseFolder(c.value, c.home, ".local/share"), c.expected)
            << (c.value ? c.value : "(unset)") << " / " << (c.home ? c.home : "(unset)");

    // The data, cache and settings lookups all follow it.
    ScopedVariable home("HOME", "/home/ann");
    // The relative data and config values are ignored and fall back to HOME. The absolute cache
    // value is used as it is.
    ScopedVariable data("XDG_DATA_HOME", "data");
    ScopedVariable cache("XDG_CACHE_HOME", "/var/cache/ann");
    ScopedVariable config("XDG_CONFIG_HOME", "config");
    EXPECT_EQ(XdgDataHome(), "/home/ann/.local/share");
    EXPECT_EQ(XdgCacheHome(), "/var/cache/ann");
    EXPECT_EQ(XdgConfigHome(), "/home/ann/.config");
    // Each backslash-separated part of the key becomes a folder under the config home, and
    // settings.ini goes last.
    EXPECT_EQ(SettingsStore::PathForKey("Tallow\\VidiraRev"), "/home/ann/.config/Tallow/VidiraRev/settings.ini");
    // This shadows the first HOME change. Destruction runs in reverse order, so "/home/ann" comes
    // back first and then the original value.
    ScopedVariable noHome("HOME", nullptr);
    EXPECT_EQ(SettingsStore::PathForKey("Tallow\\VidiraRev"), "");
}

TEST(XdgFolders, SettingsWithoutAFolderAreNeitherReadNorWritten) {
    // An empty path means neither loading nor saving, and Save still gives a reason.
    SettingsStore store("");
    EXPECT_FALSE(store.Load());
    store.SetDword("Muted", 1);
    std::string why;
    EXPECT_FALSE(store.Save(&why));
    EXPECT_FALSE(why.empty());
}

TEST(DataFolderLookup, BuildTreeOrInstalledLayout) {
    Scratch s;
    MakeGameData(s / "build/game");
    MakeGameData(s / "usr/share/games/orrinsdor");
    MakeGameData(s / "opt/share/games/orrinsdor");
    fs::create_directories(s / "usr/games");
    fs::create_directories(s / "opt/bin");
    fs::create_directories(s / "elsewhere/bin");
    // Holding only one of the four folders is not enough to count as game data.
    fs::create_directories(s / "half/data");  // one folder of the four is not the game's data
    const struct {
        std::string program;
        std::string data;
    } cases[] = {
        {"build/game", "build/game"},                         // assets beside the program
        {"usr/games", "usr/share/games/orrinsdor"},           // where the package puts it
        {"opt/bin", "opt/share/games/orrinsdor"},             // a plain cmake --install
        {"usr/games/../games", "usr/share/games/orrinsdor"},  // however the path is spelt
        {"elsewhere/bin", ""},
        {"half", ""},
    };
    // Read from the cases: the program's own folder wins if it holds all four asset folders.
    // Otherwise share/games/orrinsdor beside the program folder's parent is tried, and anything
    // else gives an empty string. The expected path is lexically normalised, so ".." in the
    // program path does not matter.
    for (const auto& c : cases) {
        const std::string found = FindDataFolder((s / c.program).string());
        EXPECT_EQ(found, c.data.empty() ? "" : (s / c.data).lexically_normal().string()) << c.program;
    }
}

TEST(GameFoldersTest, PlayerRunsReadTheDataAndKeepTheRestInTheXdgFolders) {
    Scratch s;
    MakeGameData(s / "usr/share/games/orrinsdor");
    fs::create_directories(s / "usr/games");
    // The arguments are the program folder, the data home and the cache home. Player files and
    // numbered saves go under data/orrinsdor, and the cache under cache/orrinsdor.
    const GameFolders f = GameFolders::ForPlayer((s / "usr/games").string(), (s / "data").string(), (s / "cache").string());
    EXPECT_EQ(f.Data(), (s / "usr/share/games/orrinsdor").string());
    EXPECT_EQ(f.DataFile("images/title"), (s / "usr/share/games/orrinsdor/images/title").string());
    EXPECT_EQ(f.PlayerFile("hiscores.dat"), (s / "data/orrinsdor/hiscores.dat").string());
    EXPECT_EQ(f.PlayerFile("crash.txt"), (s / "data/orrinsdor/crash.txt").string());
    EXPECT_EQ(f.SavedGame(2), (s / "data/orrinsdor/savegame2.dat").string());
    EXPECT_EQ(f.Cache(), (s / "cache/orrinsdor").string());
    EXPECT_TRUE(f.Problem().empty());

    // Without a home nothing is kept, and nothing falls back to the working folder.
    const GameFolders homeless = GameFolders::ForPlayer((s / "usr/games").string(), "", "");
    EXPECT_EQ(homeless.Player(), "");
    EXPECT_EQ(homeless.PlayerFile("hiscores.dat"), "");
    EXPECT_EQ(homeless.SavedGame(0), "");
    EXPECT_EQ(homeless.Cache(), "");

    // A program folder with no game data beside it or under share gives a problem naming the
    // missing pictures and sounds.
    const GameFolders lost = GameFolders::ForPlayer((s / "nowhere").string(), (s / "data").string(), "");
    EXPECT_NE(lost.Problem().find("pictures and sounds"), std::string::npos) << lost.Problem();
}

TEST(GameFoldersTest, RootKeepsEverythingUnderOneFolder) {
    Scratch s;
    // Under a root, data sits at the top, saves sit in data/, player files sit at the top and the
    // cache sits in cache/.
    const GameFolders f = GameFolders::UnderRoot((s / "root").string());
    EXPECT_EQ(f.DataFile("sounds/click"), (s / "root/sounds/click").string());
    EXPECT_EQ(f.SavedGame(0), (s / "root/data/savegame0.dat").string());
    EXPECT_EQ(f.PlayerFile("hiscores.dat"), (s / "root/hiscores.dat").string());
    EXPECT_EQ(f.PlayerFile("crash.txt"), (s / "root/crash.txt").string());
    EXPECT_EQ(f.Cache(), (s / "root/cache").string());

    // A relative root is taken from where the program was started, once, as an absolute path.
    const GameFolders relative = GameFolders::UnderRoot("some/root");
    // The relative root is resolved against the working folder at the time of the call.
    EXPECT_EQ(relative.Data(), (fs::current_path() / "some/root").string());
}

// The folder an earlier version left: links to the installed data, caches among them, the saved
// games in data/, and files of the player's own.
class OldPlayerFolderTest : public ::testing::Test {
protected:
    // Builds the old layout. images and music are folder links, while sounds and data are real
    // folders that mix file links with real files. One link dangles, a decoded sound serves as a
    // cache, and data holds a save and a damaged save. Player files lie at the top.
    OldPlayerFolderTest() {
        MakeGameData(s / "installed");
        Write(s / "installed/data/fontbig.txt", "font");
        Write(s / "installed/sounds/click.ogg", "ogg");
        fs::create_directories(own);
        fs::create_directory_symlink(s / "installed/images", own / "images");
        fs::create_directory_symlink(s / "installed/music", own / "music");
        fs::create_directories(own / "sounds");
        fs::create_symlink(s / "installed/sounds/click.ogg", own / "sounds/click.ogg");
        Write(own / "sounds/cached_click.wav", "decoded");
        fs::create_directories(own / "data");
        fs::create_symlink(s / "installed/data/fontbig.txt", own / "data/fontbig.txt");
        fs::create_symlink(s / "installed/data/gone.txt", own / "data/gone.txt");  // dangling
        Write(own / "data/savegame0.dat", "old action");
        Write(own / "data/savegame1.dat.bad", "old damaged");
        Write(own / "hiscores.dat", "scores");
        Write(own / "crash.txt", "report");
    }

    Scratch s;
    // Members are initialised in declaration order, so own is built after the scratch folder it
    // lies in.
    fs::path own = s / "data/orrinsdor";
};

TEST_F(OldPlayerFolderTest, SavesMoveAndTheLinksAndCachesGo) {
    // An empty string means no problem was met.
    EXPECT_EQ(TidyOldPlayerFolder(own.string()), "");
    EXPECT_EQ(Read(own / "savegame0.dat"), "old action");
    EXPECT_EQ(Read(own / "savegame1.dat.bad"), "old damaged");
    EXPECT_EQ(Read(own / "hiscores.dat"), "scores");
    EXPECT_EQ(Read(own / "crash.txt"), "report");
    for (const char* gone : {"images", "music", "sounds", "data"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(own / gone))) << gone;
    // The installed files the links pointed at are untouched.
    EXPECT_EQ(Read(s / "installed/data/fontbig.txt"), "font");
    EXPECT_EQ(Read(s / "installed/sounds/click.ogg"), "ogg");

    // A second start finds nothing left to do.
    EXPECT_EQ(TidyOldPlayerFolder(own.string()), "");
    EXPECT_EQ(Read(own / "savegame0.dat"), "old action");
}

TEST_F(OldPlayerFolderTest, NeitherANewerSaveNorThePlayersOwnFilesAreTouched) {
    // Slot 0's copy in data is older than today's, so it stays in data. Slot 2's copy in data is
    // newer, so it replaces today's and leaves data. The player's own files keep data and sounds
    // as folders, while links and the cached sound still go.
    Write(own / "savegame0.dat", "newer action");  // today's game already saved over slot 0
    SetAge(own / "data/savegame0.dat", 3600);
    Write(own / "data/savegame2.dat", "old puzzle, but newer than today's");
    Write(own / "savegame2.dat", "today's puzzle");
    SetAge(own / "savegame2.dat", 3600);
    Write(own / "data/notes.txt", "mine");
    Write(own / "sounds/my-recording.wav", "mine too");

    EXPECT_EQ(TidyOldPlayerFolder(own.string()), "");
    EXPECT_EQ(Read(own / "savegame0.dat"), "newer action");
    EXPECT_EQ(Read(own / "data/savegame0.dat"), "old action") << "the older save stays where it was";
    EXPECT_EQ(Read(own / "savegame2.dat"), "old puzzle, but newer than today's");
    EXPECT_FALSE(fs::exists(own / "data/savegame2.dat"));
    EXPECT_EQ(Read(own / "data/notes.txt"), "mine");
    EXPECT_EQ(Read(own / "sounds/my-recording.wav"), "mine too");
    EXPECT_FALSE(fs::exists(fs::symlink_status(own / "data/fontbig.txt")));
    EXPECT_FALSE(fs::exists(own / "sounds/cached_click.wav"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(own / "images")));
}

TEST(OldPlayerFolder, AFolderThatIsMissingOrNewIsLeftAsItIs) {
    Scratch s;
    // An empty path and a missing folder are both no problem, and the missing folder is not
    // created.
    EXPECT_EQ(TidyOldPlayerFolder(""), "");
    EXPECT_EQ(TidyOldPlayerFolder((s / "never-made").string()), "");
    EXPECT_FALSE(fs::exists(s / "never-made"));
    Write(s / "today/savegame0.dat", "today");
    fs::create_directories(s / "today/cache-of-mine");
    // A folder already in today's shape keeps every entry, even a folder the tidy does not know.
    EXPECT_EQ(TidyOldPlayerFolder((s / "today").string()), "");
    EXPECT_EQ(Read(s / "today/savegame0.dat"), "today");
    EXPECT_TRUE(fs::is_directory(s / "today/cache-of-mine"));
}

} // namespace
} // namespace Kalder::platform
