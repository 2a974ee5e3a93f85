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

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    int exitCode = -1; // -1 when a signal ended the program
    std::string errors;
};

// A scratch root linked to the baked assets: a folder link for the pictures, real folders of file
// links for the songs, sounds and data, so whatever a run writes (decode caches, saved games) stays
// in the scratch.
class CrashRun : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef ORRIN_SANITIZED
        GTEST_SKIP() << "the sanitisers catch these faults themselves";
#endif
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("orrin-crash-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        root_ = dir_ / "root";
        fs::create_directories(root_);
        fs::create_directory_symlink(fs::path(ORRIN_RUNTIME_DIR) / "images", root_ / "images");
        for (const char* folder : {"music", "sounds", "data"}) {
            fs::create_directory(root_ / folder);
            for (const auto& entry : fs::directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder))
                fs::create_symlink(entry.path(), root_ / folder / entry.path().filename());
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Outcome Start(const std::string& arguments) {
        fs::path errors = dir_ / "stderr.txt";
        std::string command = std::string("'") + ORRIN_EXE + "' --headless --root '" + root_.string() + "' " +
                              arguments + " >/dev/null 2>'" + errors.string() + "'";
        int status = std::system(command.c_str());
        Outcome run;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.errors = Slurp(errors);
        return run;
    }

    fs::path dir_, root_;
};

TEST_F(CrashRun, EachFaultIsReportedAndEndsWithCodeThree) {
    struct Case {
        const char* kind;
        const char* firstLine;
        const char* frame; // a function the call stack must name
    };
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
        EXPECT_EQ(saved.rfind(c.firstLine, 0), 0u) << saved;
        EXPECT_NE(saved.find(c.frame), std::string::npos) << saved;
        EXPECT_EQ(saved.substr(saved.size() - 4), "\r\n\r\n");
        for (const char* field : {"\r\nModule: ", "\r\nLogical Address: 000", "\r\nParams: ", "\r\nRAX:", "\r\nRIP:",
                                  "\r\nFlags:", "\r\nKernel: Linux ", "\r\nDistribution: ", "\r\nSDL Ver: ",
                                  "\r\n\r\nProduct: ", "\r\nTime Loaded: 00:00:",
                                  "\r\nFullscreen: ", "\r\nPrimary ThreadId: "})
            EXPECT_NE(saved.find(field), std::string::npos) << field << "\n" << saved;
    }
}

TEST_F(CrashRun, TheFaultingInstructionIsInTheGameItself) {
    Outcome run = Start("--crash-test=divide");
    ASSERT_EQ(run.exitCode, 3);
    std::string saved = Slurp(root_ / "crash.txt");
    EXPECT_NE(saved.find("\r\nModule: orrinsdor\r\nLogical Address: "), std::string::npos) << saved;
}

TEST_F(CrashRun, AnUnknownKindIsRefused) {
    Outcome run = Start("--crash-test=melt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("melt"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "crash.txt"));
}

TEST_F(CrashRun, TheReportWindowShowsASavedReportAndEndsWithCodeThree) {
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

} // namespace
