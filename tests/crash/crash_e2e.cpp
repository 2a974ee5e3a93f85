// Whole-program runs: the game faults on purpose (--crash-test) and must report it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. If the file cannot be opened, the stream extracts nothing and
// the result is an empty string, so callers test for emptiness instead of catching an error.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one run of the game left behind: how it ended, and everything it wrote to standard error.
struct Outcome {
    int exitCode = -1; // -1 when a signal ended the program
    // Read back from the file that Start redirects standard error into.
    std::string errors;
};

// A scratch root linked to the baked assets: folder links for the pictures and songs, real
// folders of file links for the sounds and data, so whatever a run writes stays in the scratch.
class CrashRun : public ::testing::Test {
protected:
    // Each test gets its own scratch folder, named from the test name and the process id, so
    // separate tests and parallel test processes never share a root. Leftovers from an earlier run
    // are removed before the folder is rebuilt.
    void SetUp() override {
#ifdef ORRIN_SANITIZED
        GTEST_SKIP() << "the sanitisers catch these faults themselves";
#endif
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("orrin-crash-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        root_ = dir_ / "root";
        fs::create_directories(root_);
        // A linked folder points straight at the baked folder, so anything created inside it would
        // land in ORRIN_RUNTIME_DIR itself.
        for (const char* folder : {"images", "music"})
            fs::create_directory_symlink(fs::path(ORRIN_RUNTIME_DIR) / folder, root_ / folder);
        // These folders are real, but each entry is a link to the baked file. Reads reach the
        // assets, and any new file stays in the scratch root.
        for (const char* folder : {"sounds", "data"}) {
            fs::create_directory(root_ / folder);
            for (const auto& entry : fs::directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder))
                fs::create_symlink(entry.path(), root_ / folder / entry.path().filename());
        }
    }
    // Uses the error_code overload so that a failed cleanup cannot throw out of teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the game headless on the scratch root through the shell, discarding standard output.
    // The executable and paths are single-quoted so spaces survive. The arguments are pasted in
    // unquoted, so callers quote their own paths, as the report-window test does.
    Outcome Start(const std::string& arguments) {
        fs::path errors = dir_ / "stderr.txt";
        std::string command = std::string("'") + ORRIN_EXE + "' --headless --root '" + root_.string() + "' " +
                              arguments + " >/dev/null 2>'" + errors.string() + "'";
        // std::system returns a wait status. When a signal ended the game, WIFEXITED is false and
        // exitCode keeps -1.
        int status = std::system(command.c_str());
        Outcome run;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        // Read even when the run failed. If the shell never created the file, errors is empty.
        run.errors = Slurp(errors);
        return run;
    }

    // dir_ holds everything a test makes; root_ is the folder handed to the game with --root.
    fs::path dir_, root_;
};

// Each case deletes crash.txt first, so the report that is checked must come from that run. The
// ASSERT inside the loop ends the whole test, not just one case.
TEST_F(CrashRun, EachFaultIsReportedAndEndsWithCodeThree) {
    struct Case {
        const char* kind;
        const char* firstLine;
        const char* frame; // a function the call stack must name
    };
    // The abort frame starts with a space, so the symbol must be exactly abort rather than a
    // longer name ending in it.
    const Case cases[] = {
        {"divide", "Exception: Integer Divide by Zero (code 0xc0000094) at address ", "CrashTestDivide(int)+"},
        {"segv", "Exception: Access Violation (code 0xc0000005) at address ", "CrashTestAccessViolation()+"},
        {"stack", "Exception: Stack Overflow (code 0xc00000fd) at address ", "CrashTestRecurse(int)+"},
        {"abort", "Unknown exception: (code 0xe0000006) at address ", " abort+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove(root_ / "crash.txt");
        Outcome run = Start(std::string("--crash-test=") + c.kind);
        EXPECT_EQ(run.exitCode, 3);
        std::string saved = Slurp(root_ / "crash.txt");
        ASSERT_FALSE(saved.empty());
        // The file holds the report followed by one line break; standard error shows the same.
        EXPECT_NE(run.errors.find(saved), std::string::npos);
        // rfind with a start position of 0 can only match at position 0, so this is a starts-with
        // check.
        EXPECT_EQ(saved.rfind(c.firstLine, 0), 0u) << saved;
        EXPECT_NE(saved.find(c.frame), std::string::npos) << saved;
        // The last four bytes are the report's own closing line break plus the one the file adds
        // after it.
        EXPECT_EQ(saved.substr(saved.size() - 4), "\r\n\r\n");
        // Each field starts with a line break, so it must begin a line. Time Loaded requires zero
        // hours and minutes, which the short run keeps.
        for (const char* field : {"\r\nModule: ", "\r\nLogical Address: 000", "\r\nParams: ", "\r\nRAX:", "\r\nRIP:",
                                  "\r\nFlags:", "\r\nKernel: Linux ", "\r\nDistribution: ", "\r\nSDL Ver: ",
                                  "\r\n\r\nProduct: ", "\r\nTime Loaded: 00:00:",
                                  "\r\nFullscreen: ", "\r\nPrimary ThreadId: "})
            EXPECT_NE(saved.find(field), std::string::npos) << field << "\n" << saved;
    }
}

// Module must be orrinsdor, meaning the faulting address was resolved inside the game's
// executable. The ASSERT stops the test before it reads a report that a wrong exit may not have
// written.
TEST_F(CrashRun, TheFaultingInstructionIsInTheGameItself) {
    Outcome run = Start("--crash-test=divide");
    ASSERT_EQ(run.exitCode, 3);
    std::string saved = Slurp(root_ / "crash.txt");
    EXPECT_NE(saved.find("\r\nModule: orrinsdor\r\nLogical Address: "), std::string::npos) << saved;
}

// An unrecognised kind ends with code 2, names the bad kind on standard error, and writes no
// report.
TEST_F(CrashRun, AnUnknownKindIsRefused) {
    Outcome run = Start("--crash-test=melt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("melt"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "crash.txt"));
}

// A screenshot taken at tick 3 of a 5-tick run shows that the window drew. Code 3 comes back even
// though nothing faulted.
TEST_F(CrashRun, TheReportWindowShowsASavedReportAndEndsWithCodeThree) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(dir_ / "saved.txt") << "Exception: Access Violation (code 0xc0000005)\r\nModule: orrinsdor\r\n";
    fs::path shot = dir_ / "window.png";
    Outcome run = Start("--crash-report '" + (dir_ / "saved.txt").string() + "' --ticks 5 --screenshot 3:'" +
                    shot.string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(fs::exists(shot));
    // A missing report still opens the window, with a note instead of the text.
    run = Start("--crash-report '" + (dir_ / "nothing.txt").string() + "' --ticks 5");
    EXPECT_EQ(run.exitCode, 3);
}

// The installed tree (cmake --install into a scratch prefix) started through its launcher from
// another folder: assets come from the installation, everything written from the player's folder.
TEST(InstalledGame, RunsFromAnyFolderAndWritesInThePlayersFolder) {
    // Nothing here is skipped under the sanitisers except the fault at the end. home stands in for
    // the player's data folder through XDG_DATA_HOME.
    fs::path dir = fs::temp_directory_path() / ("orrin-install-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::path prefix = dir / "usr", home = dir / "home";
    fs::create_directories(home);
    std::string install = std::string("'") + ORRIN_CMAKE + "' --install '" + ORRIN_BUILD_DIR + "' --prefix '" +
                          prefix.string() + "' >'" + (dir / "install.txt").string() + "' 2>&1";
    // Install output goes to a file and is shown only when the install fails.
    ASSERT_EQ(std::system(install.c_str()), 0) << Slurp(dir / "install.txt");
    for (const char* file : {"bin/orrinsdor", "libexec/orrinsdor/orrinsdor", "share/games/orrinsdor/data/fontbig.txt",
                             "share/applications/net.tallow.OrrinsDor.desktop",
                             "share/metainfo/net.tallow.OrrinsDor.metainfo.xml",
                             "share/icons/hicolor/32x32/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/256x256/apps/net.tallow.OrrinsDor.png",
                             "share/icons/hicolor/scalable/apps/net.tallow.OrrinsDor.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // cd / keeps the working folder away from both the build tree and the prefix. The lambda
    // returns -1 when a signal ended the run.
    auto run = [&](const std::string& arguments) {
        std::string command = "cd / && XDG_DATA_HOME='" + home.string() + "' '" + (prefix / "bin/orrinsdor").string() +
                              "' --headless " + arguments + " >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--ticks 30"), 0) << Slurp(dir / "stderr.txt");
    // The launcher prepared the player's folder the way the fixture builds its root: images is a
    // link into the installed share folder, while data and sounds are real folders of file links.
    // canonical resolves the link chain before comparing.
    fs::path own = home / "orrinsdor";
    EXPECT_TRUE(fs::is_symlink(own / "images"));
    EXPECT_EQ(fs::canonical(own / "images"), fs::canonical(prefix / "share/games/orrinsdor/images"));
    EXPECT_TRUE(fs::is_directory(own / "data") && !fs::is_symlink(own / "data"));
    EXPECT_TRUE(fs::is_symlink(own / "data/fontbig.txt"));
    EXPECT_TRUE(fs::is_directory(own / "sounds") && !fs::is_symlink(own / "sounds"));

#ifndef ORRIN_SANITIZED
    // The report lands in the player's folder, not beside the executable in libexec.
    EXPECT_EQ(run("--crash-test=divide"), 3);
    EXPECT_TRUE(fs::exists(own / "crash.txt"));
    EXPECT_FALSE(fs::exists(prefix / "libexec/orrinsdor/crash.txt"));
#endif
    // Cleanup uses the error_code form, so a leftover file cannot throw after the checks have run.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
