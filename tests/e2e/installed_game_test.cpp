// The game as a player starts it, without --root: installed into a scratch prefix, and from the
// build tree. It reads its data where it lies, keeps the player's files in the XDG folders, and
// writes nothing where its data is.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every entry under `dir` with what a write would change: kind, size and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_status status = entry.symlink_status();
        std::string what = fs::is_symlink(status) ? "link" : fs::is_directory(status) ? "folder" : "file";
        if (fs::is_regular_file(status))
            what += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        out[fs::relative(entry.path(), dir).string()] = what;
    }
    return out;
}

// A scratch home for one player; the game is started from "/" so nothing can lean on the
// working folder.
class PlayerRun : public ::testing::Test {
protected:
    PlayerRun() {
        fs::remove_all(dir);
        fs::create_directories(home);
    }
    ~PlayerRun() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs `program` headless with only HOME to go by (the XDG variables unset), as a player's
    // session has them, and a sound driver, so sounds are decoded; the exit code.
    int Run(const fs::path& program, const std::string& arguments) {
        const std::string command = "cd / && env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME SDL_AUDIODRIVER=dummy HOME='" +
                                    home.string() + "' '" + program.string() + "' --headless " + arguments +
                                    " >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const { return Slurp(dir / "stderr.txt"); }

    fs::path dir = fs::temp_directory_path() / ("orrin-player-" + std::to_string(::getpid()));
    fs::path home = dir / "home";
    fs::path own = home / ".local/share/orrinsdor";
    fs::path cache = home / ".cache/orrinsdor";
};

// cmake --install into a scratch prefix, started twice like a player would; the prefix is only read.
TEST_F(PlayerRun, InstalledGameFindsItsDataAndNeverWritesUnderThePrefix) {
    const fs::path prefix = dir / "usr";
    const std::string install = std::string("'") + ORRIN_CMAKE + "' --install '" + ORRIN_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "' >'" + (dir / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << Slurp(dir / "install.txt");
    for (const char* file : {"games/orrinsdor", "share/games/orrinsdor/data/fontbig.txt",
                             "share/games/orrinsdor/sounds/click.ogg", "share/games/orrinsdor/music/loading.ogg",
                             "share/applications/net.tallow.OrrinsDor.desktop",
                             "share/metainfo/net.tallow.OrrinsDor.metainfo.xml",
                             "share/icons/hicolor/32x32/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/256x256/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/scalable/apps/net.tallow.OrrinsDor.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    const auto installed = Snapshot(prefix);
    for (const auto& [path, what] : installed) {
        EXPECT_NE(what, "link") << path << ": the installation is plain files";
        EXPECT_EQ(path.find("cached_"), std::string::npos) << path << ": no decode cache is installed";
    }

    // An earlier version's player folder: a link farm with the saved games in data/.
    fs::create_directories(own / "data");
    fs::create_directory_symlink(prefix / "share/games/orrinsdor/images", own / "images");
    fs::create_symlink(prefix / "share/games/orrinsdor/data/fontbig.txt", own / "data/fontbig.txt");
    Write(own / "data/savegame0.dat", "an old saved game");

    const fs::path program = prefix / "games/orrinsdor";
    ASSERT_EQ(Run(program, "--ticks 30"), 0) << Errors();
    EXPECT_EQ(Slurp(own / "savegame0.dat"), "an old saved game");
    EXPECT_FALSE(fs::exists(fs::symlink_status(own / "images")));
    EXPECT_FALSE(fs::exists(own / "data"));
    EXPECT_TRUE(fs::exists(cache / "sounds/cached_click.wav")) << "the sounds are decoded into the cache folder";
    EXPECT_FALSE(fs::exists(cache / "music")) << "songs stream from their files and are never kept decoded";
    EXPECT_TRUE(fs::exists(home / ".config/Tallow/VidiraRev/settings.ini"));
    EXPECT_EQ(Errors().find("Update Count"), std::string::npos) << "statistics only when asked for";

    // The second start plays from the caches as they are.
    const auto caches = Snapshot(cache);
    ASSERT_EQ(Run(program, "--ticks 30 --stats"), 0) << Errors();
    EXPECT_EQ(Snapshot(cache), caches);
    EXPECT_NE(Errors().find("Update Count"), std::string::npos) << Errors();

#ifndef ORRIN_SANITIZED
    EXPECT_EQ(Run(program, "--crash-test=divide"), 3);
    EXPECT_TRUE(fs::exists(own / "crash.txt"));
#endif
    EXPECT_EQ(Snapshot(prefix), installed) << "nothing under the prefix was written, added or removed";
}

// The game in the build tree reads the assets beside it and keeps the player's files where the
// installed one does, so they outlive the build folder.
TEST_F(PlayerRun, BuildTreeGameUsesThePlayersFoldersToo) {
    const fs::path program = ORRIN_EXE;
    const auto beside = Snapshot(program.parent_path());
    ASSERT_EQ(Run(program, "--ticks 30"), 0) << Errors();
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_TRUE(fs::exists(cache / "sounds/cached_click.wav"));
    EXPECT_EQ(Snapshot(program.parent_path()), beside) << "nothing beside the program was written";
}

// Without HOME or any XDG folder the game says so once and plays on, keeping nothing.
TEST_F(PlayerRun, WithoutAHomeNothingIsKeptAndTheGamePlays) {
    const std::string command = "cd '" + dir.string() + "' && env -u HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME " +
                                "-u XDG_CONFIG_HOME '" + std::string(ORRIN_EXE) + "' --headless --ticks 30 >/dev/null 2>'" +
                                (dir / "stderr.txt").string() + "'";
    const auto before = Snapshot(dir);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Errors();
    const std::string errors = Errors();
    const std::string note = "this run keeps none";
    ASSERT_NE(errors.find(note), std::string::npos) << errors;
    EXPECT_EQ(errors.find(note), errors.rfind(note)) << "said once";
    auto after = Snapshot(dir);
    after.erase("stderr.txt");
    auto expected = before;
    expected.erase("stderr.txt");
    EXPECT_EQ(after, expected) << "nothing in the working folder";
}

} // namespace
