// Soak run: the whole game headless on virtual time for a long stretch, played by SoakPlayer.
// Prints the resident memory every --sample updates and what the player did.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SoakApp.h"
#include "board/BoardTypes.h"
#include "game/HighScoreTable.h"

int main(int argc, char** argv) {
    Kalder::AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.ticks = 1000000;
    int64_t sampleEvery = 100000;
    double minutes = 0;
    // Options come in key-value pairs; a key left without a value at the end is ignored, and any
    // unknown key prints the usage and exits with 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--root") options.root = value;
        else if (key == "--seed") options.seed = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--updates") options.ticks = std::strtoll(value, nullptr, 10);
        else if (key == "--minutes") minutes = std::strtod(value, nullptr);
        else if (key == "--demo-record") options.demoRecord = value;
        else if (key == "--sample") sampleEvery = std::max<int64_t>(1, std::strtoll(value, nullptr, 10));
        else {
            std::fprintf(stderr, "usage: %s --root DIR [--seed N] [--updates N] [--sample N] [--minutes M] [--demo-record FILE]\n", argv[0]);
            return 2;
        }
    }
    // Nothing has a default root, so the run stops here without one.
    if (options.root.empty()) {
        std::fprintf(stderr, "%s: --root DIR (a writable copy of the runtime folder) is needed\n", argv[0]);
        return 2;
    }
    {
        // A table of low scores, so the first games reach it and the player signs it.
        Kalder::HighScoreTable low;
        // The entries score -1 down to -kEntries, below any score of zero or more.
        for (int i = 0; i < Kalder::HighScoreTable::kEntries; ++i) low.entries[size_t(i)] = {"Low" + std::to_string(i), -1 - i};
        // A failed write is only reported; the run goes on with whatever table is there.
        if (!low.Write(options.root + "/hiscores.dat")) std::fprintf(stderr, "cannot write the high-score table\n");
    }
    // The seed was given a default of 1 above, so it is set when read here.
    Kalder::SoakApp app(*options.seed, sampleEvery, minutes);
    app.SetOptions(options);
    app.Init();
    // Samples taken after Init and again after Shutdown bracket the run's memory use.
    app.TakeSample();
    app.Start();
    app.Shutdown();
    app.TakeSample();

    const auto& n = app.Player().Tally();
    // gamesStarted is indexed by the GameType values; only these four are printed.
    std::printf("games by type: Action %lld, Strategy %lld, Puzzle %lld, Stampede rounds %lld\n",
                (long long)n.gamesStarted[Kalder::GameType::Action],
                (long long)n.gamesStarted[Kalder::GameType::Strategy], (long long)n.gamesStarted[Kalder::GameType::Puzzle],
                (long long)n.gamesStarted[Kalder::GameType::Stampede]);
    std::printf("pairs %lld, swaps %lld, groups %lld, random clicks %lld, summaries %lld, game overs %lld, "
                "names %lld, quits %lld, dialogs %lld, Stampede updates %lld\n",
                (long long)n.pairs, (long long)n.swaps, (long long)n.groups, (long long)n.randomClicks,
                (long long)n.summaries, (long long)n.gameOvers, (long long)n.namesEntered, (long long)n.quits,
                (long long)n.dialogsAnswered, (long long)n.stampedeUpdates);
    // The process exit code is the app's own.
    return app.ExitCode();
}
