// The songs' costs: the pause when a song starts, the decoder thread's share of a core, and the
// memory a playing song holds, next to holding it decoded whole (as songs once were) in the same run.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MixerMusicInterface.h"
#include "audio/OggDecoder.h"
#include "audio/SongStream.h"
#include "platform/Files.h"

namespace Kalder {
namespace {

const SoundFolders kGameFolders{ORRIN_RUNTIME_DIR, ""};

// In use from the heap, counting the large blocks the allocator maps on their own.
double HeapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return double(std::stol(line.substr(6))) / 1024.0;
    return 0;
}

bool LoadGameSongs(MixerMusicInterface& music) {
    return music.LoadSample(1, "music/loading", true) &&
           music.LoadSampleWithIntro(0, "music/mainintro", "music/mainloop", true) &&
           music.LoadSample(2, "music/gameover", true);
}

// Loads the songs, or marks the benchmark skipped when the build has not baked them.
bool LoadGameSongsOrSkip(MixerMusicInterface& music, benchmark::State& state) {
    if (LoadGameSongs(music)) return true;
    state.SkipWithError("the game's songs are not baked");
    return false;
}

// Starting the main song (intro and loop): opening both files and decoding its first frames on
// the calling thread. This is the pause a screen change sees when its music begins.
void BM_StartSong(benchmark::State& state) {
    auto engine = AudioEngine::Offline(44100);
    MixerMusicInterface music(engine, kGameFolders);
    if (!LoadGameSongsOrSkip(music, state)) return;
    std::vector<int16_t> block(256 * 2);
    for (auto _ : state) {
        music.PlayMusic(0, 0, false);
        engine->GetMixer()->Render(block.data(), 256);
    }
}
BENCHMARK(BM_StartSong)->Unit(benchmark::kMillisecond);

// Loading the three songs as the game does before its first frame: only their files are checked.
void BM_LoadSongs(benchmark::State& state) {
    auto engine = AudioEngine::Offline(44100);
    for (auto _ : state) {
        MixerMusicInterface music(engine, kGameFolders);
        if (!LoadGameSongs(music)) state.SkipWithError("the game's songs are not baked");
    }
}
BENCHMARK(BM_LoadSongs)->Unit(benchmark::kMillisecond);

// The decoder thread's work for one second of the main song: decoding it into the ring while the
// mixer drains it. cpu_percent is that time as a share of the second the music lasts.
void BM_DecodeOneSecond(benchmark::State& state) {
    auto engine = AudioEngine::Offline(44100);
    MixerMusicInterface music(engine, kGameFolders);
    if (!LoadGameSongsOrSkip(music, state)) return;
    music.PlayMusic(0, 0, false);
    std::vector<int16_t> second(size_t(44100) * 2);
    double decoding = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine->GetMixer()->Render(second.data(), 44100);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        music.DecodeAhead();
        decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_percent"] = 100.0 * decoding / double(state.iterations());
}
BENCHMARK(BM_DecodeOneSecond)->Unit(benchmark::kMillisecond);

// The audio thread's work while only the music plays (the title, the menus): one second of the main
// song mixed in the device's 1024-frame blocks, its ring topped up between seconds, untimed.
void BM_MixSongOneSecond(benchmark::State& state) {
    auto engine = AudioEngine::Offline(44100);
    MixerMusicInterface music(engine, kGameFolders);
    if (!LoadGameSongsOrSkip(music, state)) return;
    music.PlayMusic(0, 0, false);
    std::vector<int16_t> block(size_t(1024) * 2);
    for (auto _ : state) {
        state.PauseTiming();
        music.DecodeAhead();
        state.ResumeTiming();
        for (int done = 0; done < 44100; done += 1024) engine->GetMixer()->Render(block.data(), std::min(1024, 44100 - done));
        benchmark::DoNotOptimize(block.data());
    }
    if (engine->GetMixer()->Underruns() > 0) state.SkipWithError("the ring ran short");
}
BENCHMARK(BM_MixSongOneSecond)->Unit(benchmark::kMicrosecond);

// Memory while the main song plays: streamed (its decoders and ring), and the same song decoded whole
// as it used to be held, and all three songs decoded whole at once, as loading once did.
void BM_SongMemory(benchmark::State& state) {
    malloc_trim(0);
    double streamedHeap = 0, streamedRss = 0, wholeHeap = 0, allHeap = 0;
    for (auto _ : state) {
        {
            const double heap0 = HeapMiB(), rss0 = ResidentMiB();
            auto engine = AudioEngine::Offline(44100);
            MixerMusicInterface music(engine, kGameFolders);
            if (!LoadGameSongsOrSkip(music, state)) return;
            music.PlayMusic(0, 0, false);
            std::vector<int16_t> block(size_t(4096) * 2);
            for (int i = 0; i < 100; ++i) {  // about 9 s of play
                music.DecodeAhead();
                engine->GetMixer()->Render(block.data(), 4096);
            }
            streamedHeap = HeapMiB() - heap0;
            streamedRss = ResidentMiB() - rss0;
        }
        malloc_trim(0);
        const double heap0 = HeapMiB();
        std::vector<SoundData> songs;
        for (const char* name : {"music/mainintro.ogg", "music/mainloop.ogg", "music/loading.ogg", "music/gameover.ogg"}) {
            platform::FileRead file = platform::ReadFile(kGameFolders.SourceOf(name), size_t(64) << 20);
            SoundData song;
            std::string error;
            if (file.Ok() && DecodeOgg(file.bytes.data(), file.bytes.size(), song, error)) songs.push_back(std::move(song));
            if (songs.size() == 2) wholeHeap = HeapMiB() - heap0;
        }
        allHeap = HeapMiB() - heap0;
        songs.clear();
        malloc_trim(0);
    }
    state.counters["streamed_heap_MiB"] = streamedHeap;
    state.counters["streamed_rss_MiB"] = streamedRss;
    state.counters["whole_main_heap_MiB"] = wholeHeap;
    state.counters["whole_all_heap_MiB"] = allHeap;
}
BENCHMARK(BM_SongMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Kalder
