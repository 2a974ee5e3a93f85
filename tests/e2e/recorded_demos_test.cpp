// Long recorded games replayed through the whole program: every game type, Stampede rounds, level
// summaries, game overs with names entered, quitting to the menu and Continue. The files a replay
// leaves behind must match the recorded ones byte for byte, so a change that alters what players
// see saved (or when) cannot pass unnoticed. After a deliberate change of the rules, run with
// ORRIN_DEMO_UPDATE=1 to write the new expected files, and say why in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/E2eSupport.h"

namespace fs = std::filesystem;

namespace Kalder::e2e {
namespace {

struct RecordedDemo {
    const char* name;
    uint32_t seed;
    int64_t updates;
    bool underSanitisers; // a sanitised replay takes minutes: one of them is enough there
};

// Recorded from the scripted soak player with the same seed, from a table of low scores.
constexpr RecordedDemo kDemos[] = {
    {"tour_a", 1, 60000, true},  // Action with two Stampede rounds, Strategy, Puzzle, two names entered
    {"tour_b", 9, 60000, false}, // three Stampede rounds, four game overs, quits and Continue
    {"tour_c", 2, 60000, false}, // many Puzzle swaps, three names, all three save slots used
};

const fs::path kDemoData = fs::path(ORRIN_TEST_DATA) / "demos";

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordedDemoTest : public ::testing::TestWithParam<RecordedDemo> {};

TEST_P(RecordedDemoTest, ReplayWritesTheRecordedFiles) {
    const RecordedDemo& d = GetParam();
#ifdef ORRIN_SANITIZED
    if (!d.underSanitisers) GTEST_SKIP() << "replayed in the plain build; tour_a stands for them here";
#endif
    GameRun run(std::string("demo-") + d.name);
    fs::copy_file(kDemoData / "low_hiscores.dat", run.Root() / "hiscores.dat", fs::copy_options::overwrite_existing);
    run.AppendDemoFile(kDemoData / d.name / "demo.txt");
    RunResult r = run.Run(d.seed, d.updates);
    ASSERT_TRUE(r.exitedNormally) << r.errors;
    EXPECT_EQ(r.exitCode, 0) << r.errors;

    const fs::path expected = kDemoData / d.name / "expected";
    const bool update = std::getenv("ORRIN_DEMO_UPDATE") != nullptr;
    for (const std::string file : {"hiscores.dat", "savegame0.dat", "savegame1.dat", "savegame2.dat"}) {
        const fs::path written = run.Root() / (file == "hiscores.dat" ? file : "data/" + file);
        if (update) {
            fs::remove(expected / file);
            if (fs::exists(written)) fs::copy_file(written, expected / file);
            continue;
        }
        ASSERT_EQ(fs::exists(written), fs::exists(expected / file)) << file;
        if (fs::exists(written)) {
            EXPECT_TRUE(Slurp(written) == Slurp(expected / file)) << file << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, RecordedDemoTest, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Kalder::e2e
