/*
 * Tests command-line handling in two ways. ParseCommandLine is called directly on built argument
 * lists. The built program is also run through the shell to check exit codes, printed messages and
 * the files a headless run writes. Runs that need game assets get a temporary root from
 * MakeLinkedRoot, and each test deletes its temporary folder at the end. Exit code 0 means
 * success, 2 an option or input the program refuses, and 1 a screenshot that was asked for but not
 * written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/AppOptions.h"
#include "framework/Demo.h"
#include "platform/HostileFiles.h"

using namespace Kalder;

namespace {

bool Parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
    // The parser treats args[0] as the program name, so a placeholder goes first. args is a copy,
    // so the caller's list is unchanged.
    args.insert(args.begin(), "orrinsdor");
    return ParseCommandLine(int(args.size()), args.data(), o, error);
}

int RunExe(const std::string& args, std::string* output = nullptr, const std::string& folder = "",
           const std::string& environment = "") {
    // The environment text, such as "ORRIN_STATS=1" or "env -u ORRIN_STATS", prefixes the command
    // and applies to this run only. 2>&1 folds error output into what is captured.
    std::string command = environment + " " + std::string(ORRIN_EXE) + " " + args + " 2>&1";
    // Running from folder makes relative paths on the command line resolve there.
    if (!folder.empty()) command = "cd '" + folder + "' && " + command;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    int status = pclose(pipe);
    if (output) *output = text;
    // -1 stands for a failed popen or a program that did not exit normally, so it can't be
    // mistaken for exit code 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A root for a run: links to the baked assets, in real folders where the game writes (saves in data/).
void MakeLinkedRoot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root);
    // Images are only read, so the whole folder is one link. The other folders are real and hold
    // per-file links, so files the run creates land in the root and not in the runtime folder.
    fs::create_directory_symlink(fs::path(ORRIN_RUNTIME_DIR) / "images", root / "images");
    for (const char* folder : {"sounds", "music", "data"}) {
        fs::create_directory(root / folder);
        for (const auto& entry : fs::directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder))
            fs::create_symlink(entry.path(), root / folder / entry.path().filename());
    }
}

} // namespace

TEST(CommandLine, ParsesEveryOption) {
    AppOptions o;
    std::string error;
    const std::string root = std::filesystem::temp_directory_path().string();
    // Both the separate-value and the --name=value forms are used, and --screenshot appears twice.
    ASSERT_TRUE(Parse({"--headless", "--seed", "42", "--ticks=500", "--root", root.c_str(), "--demo-record", "a.demo",
                       "--screenshot", "100:a.png", "--screenshot=5:b.png", "--fullscreen", "--scale", "3", "--stats"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.ticks, 500);
    EXPECT_EQ(o.root, root);
    EXPECT_EQ(o.demoRecord, "a.demo");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].first, 5);
    EXPECT_EQ(o.screenshots[1].second, "b.png");
    EXPECT_EQ(o.windowed, false);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.stats);
}

TEST(CommandLine, RejectsBadOptions) {
    // Each list is refused for one reason: an unknown name, a missing or malformed value, a zero
    // scale, or a value given to a flag that takes none. Other lists have an empty or non-folder
    // root, or record onto the demo being played.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},          {"--seed"},          {"--seed", "-1"},          {"--seed", "12abc"},
        {"--ticks", "lots"},  {"--scale", "0"},    {"--screenshot", "100"},   {"--screenshot", "x:a.png"},
        {"--headless=1"},     {"--root", ""},      {"--demo-play", "a", "--demo-record", "a"},
        {"--stats=1"},
        // A root that is not a folder would read and save somewhere else.
        {"--root", "/nonexistent/orrin-root"}, {"--root", "/dev/null"},
        // Recording over the demo being played, by any other name of it.
        {"--demo-play", "a", "--demo-record", "./a"}, {"--demo-play", "d/../a", "--demo-record", "a"}};
    for (const auto& args : bad) {
        AppOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        // A refusal must also say why.
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, TheProgramAnswersHelpVersionAndBadOptions) {
    std::string out;
    EXPECT_EQ(RunExe("--version", &out), 0);
    EXPECT_NE(out.find("Orrin's Dor Deluxe"), std::string::npos);
    EXPECT_EQ(RunExe("--help", &out), 0);
    EXPECT_NE(out.find("--demo-play"), std::string::npos);
    EXPECT_EQ(RunExe("--no-such-option", &out), 2);
    EXPECT_NE(out.find("unknown option"), std::string::npos);
    EXPECT_NE(out.find("Usage"), std::string::npos);
    // A bad root is refused before the run starts, with the same exit code as an unknown option.
    EXPECT_EQ(RunExe("--headless --ticks 5 --root /nonexistent/orrin-root", &out), 2) << out;
    EXPECT_NE(out.find("not a folder"), std::string::npos) << out;
}

TEST(CommandLine, RelativeFilesAreTakenFromWhereTheProgramWasStarted) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("orrin-cli-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "here");
    MakeLinkedRoot(base / "root");
    std::ofstream(base / "here" / "moves.demo") << "2 move 10 10\n";
    std::string out;
    // The demo, its re-recording and the screenshot are all named relative to "here". The checks
    // below show that they resolve there and not in the root.
    int code = RunExe("--headless --ticks 5 --root '" + (base / "root").string() +
                          "' --demo-play moves.demo --demo-record again.demo --screenshot 3:shot.png",
                      &out, (base / "here").string());
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(base / "here" / "again.demo"));
    EXPECT_TRUE(fs::exists(base / "here" / "shot.png"));
    EXPECT_FALSE(fs::exists(base / "root" / "shot.png"));
    fs::remove_all(base);
}

TEST(CommandLine, ADemoToPlayMustBeARegularFileOfADemosSize) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("orrin-demo-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string demo = (base / "play.demo").string();
    for (const auto& hostile : Kalder::test::HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        // Each hostile case is built at the demo path with the demo size limit. Reading it must
        // fail, name the path in its error and yield no events.
        ASSERT_TRUE(hostile.make(demo, kMaxDemoFileBytes));
        std::vector<DemoEvent> events;
        std::string error;
        EXPECT_FALSE(ReadDemoFile(demo, events, error));
        EXPECT_NE(error.find(demo), std::string::npos) << error;
        EXPECT_TRUE(events.empty());
        // remove_all clears whatever kind of entry the case left.
        fs::remove_all(demo);
    }
    // The program refuses to replay nothing in silence.
    MakeLinkedRoot(base / "root");
    // A folder in place of the demo makes the whole program exit with 2 and say so.
    fs::create_directory(demo);
    std::string out;
    EXPECT_EQ(RunExe("--headless --ticks 5 --root '" + (base / "root").string() + "' --demo-play '" + demo + "'", &out),
              2)
        << out;
    EXPECT_NE(out.find("Cannot play the demo"), std::string::npos) << out;
    fs::remove_all(base);
}

// A screenshot asked for and not written fails the run: a script waiting for it learns so.
TEST(CommandLine, AScreenshotThatIsNotWrittenFailsTheRun) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("orrin-shots-" + std::to_string(::getpid()));
    fs::remove_all(base);
    MakeLinkedRoot(base / "root");
    // Update 50 comes after the five ticks of the run, and a missing folder makes the write fail.
    // Both cases exit with 1.
    const struct {
        const char* what;
        std::string shot;
        int exitCode;
        const char* said;
    } cases[] = {
        {"written", "3:" + (base / "shot.png").string(), 0, ""},
        {"into a missing folder", "3:" + (base / "none" / "shot.png").string(), 1, "cannot write the screenshot"},
        {"after the run's end", "50:" + (base / "late.png").string(), 1, "the run ended before update 50"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(RunExe("--headless --ticks 5 --root '" + (base / "root").string() + "' --screenshot '" + c.shot + "'",
                         &out),
                  c.exitCode)
            << c.what << "\n" << out;
        // Finding the empty string returns 0, so the written case passes on any output.
        EXPECT_NE(out.find(c.said), std::string::npos) << c.what << "\n" << out;
    }
    fs::remove_all(base);
}

// The loop's statistics are for developers: a player's run prints none of them.
TEST(CommandLine, StatisticsAreWrittenOnlyWhenAsked) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("orrin-stats-" + std::to_string(::getpid()));
    fs::remove_all(base);
    MakeLinkedRoot(base / "root");
    // "env -u" removes any inherited ORRIN_STATS so that only the option decides. Set to 0 or
    // empty, the variable does not turn statistics on.
    const struct {
        const char* option;
        const char* environment;
        bool stats;
    } cases[] = {
        {"", "env -u ORRIN_STATS", false},
        {"--stats", "env -u ORRIN_STATS", true},
        {"", "ORRIN_STATS=1", true},
        {"", "ORRIN_STATS=0", false},
        {"", "ORRIN_STATS=", false},
    };
    for (const auto& c : cases) {
        std::string out;
        const std::string what = std::string(c.option) + " " + c.environment;
        ASSERT_EQ(RunExe("--headless --ticks 5 --root '" + (base / "root").string() + "' " + c.option, &out, "",
                         c.environment),
                  0)
            << what << "\n" << out;
        // Both statistics lines must appear exactly when statistics were asked for.
        for (const char* line : {"Update Count  = ", "Resource Loading Time: "})
            EXPECT_EQ(out.find(line) != std::string::npos, c.stats) << what << ": " << line << "\n" << out;
    }
    fs::remove_all(base);
}
