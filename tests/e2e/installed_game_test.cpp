// The installed game: the build installed into a scratch prefix and started like a player would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The installed tree (cmake --install into a scratch prefix) started through its launcher from
// another folder: assets come from the installation, everything written from the player's folder.
TEST(InstalledGame, RunsFromAnyFolderAndWritesInThePlayersFolder) {
    fs::path dir = fs::temp_directory_path() / ("orrin-install-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::path prefix = dir / "usr", home = dir / "home";
    fs::create_directories(home);
    std::string install = std::string("'") + ORRIN_CMAKE + "' --install '" + ORRIN_BUILD_DIR + "' --prefix '" +
                          prefix.string() + "' >'" + (dir / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << Slurp(dir / "install.txt");
    for (const char* file : {"bin/orrinsdor", "libexec/orrinsdor/orrinsdor", "share/games/orrinsdor/data/fontbig.txt",
                             "share/applications/net.tallow.OrrinsDor.desktop",
                             "share/metainfo/net.tallow.OrrinsDor.metainfo.xml",
                             "share/icons/hicolor/32x32/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/256x256/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/scalable/apps/net.tallow.OrrinsDor.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    auto run = [&](const std::string& arguments) {
        std::string command = "cd / && XDG_DATA_HOME='" + home.string() + "' '" + (prefix / "bin/orrinsdor").string() +
                              "' --headless " + arguments + " >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--ticks 30"), 0) << Slurp(dir / "stderr.txt");
    fs::path own = home / "orrinsdor";
    EXPECT_TRUE(fs::is_symlink(own / "images"));
    EXPECT_EQ(fs::canonical(own / "images"), fs::canonical(prefix / "share/games/orrinsdor/images"));
    EXPECT_TRUE(fs::is_directory(own / "data") && !fs::is_symlink(own / "data"));
    EXPECT_TRUE(fs::is_symlink(own / "data/fontbig.txt"));
    EXPECT_TRUE(fs::is_directory(own / "sounds") && !fs::is_symlink(own / "sounds"));

#ifndef ORRIN_SANITIZED
    EXPECT_EQ(run("--crash-test=divide"), 3);
    EXPECT_TRUE(fs::exists(own / "crash.txt"));
    EXPECT_FALSE(fs::exists(prefix / "libexec/orrinsdor/crash.txt"));
#endif
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
