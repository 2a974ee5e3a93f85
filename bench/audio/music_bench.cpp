#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <unistd.h>

#include "audio/AudioEngine.h"
#include "audio/MixerMusicInterface.h"
#include "audio/SoundFiles.h"
#include "audio/WaveFile.h"

namespace Kalder {
namespace {

namespace fs = std::filesystem;

// Starting a stopped song: its PCM is read again from the decode cache. The song is as long as the
// game's longest (70 s of 44.1 kHz stereo, about 12 MB), so this is the pause a screen change may
// see when its music begins.
void BM_RestartStoppedSong(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("orrin-music-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SoundData song;
    song.channels = 2;
    song.rate = 44100;
    song.bytes.resize(size_t(70) * 44100 * 4);
    for (size_t i = 0; i < song.bytes.size(); ++i) song.bytes[i] = uint8_t(i * 7);
    // The source only has to be there, unchanged: its cache is what loads.
    const SoundFolders folders{(dir / "music").string(), (dir / "cache").string()};
    fs::create_directories(dir / "music");
    fs::create_directories(dir / "cache");
    std::ofstream(folders.SourceOf("main.ogg")) << "source";
    const WaveDependency source{"main.ogg", SourceFileTime(folders.SourceOf("main.ogg")),
                                SourceFileSize(folders.SourceOf("main.ogg"))};
    const std::vector<uint8_t> wave = BuildWave(song, &source);
    std::ofstream(folders.CacheOf("main"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
    {
        auto engine = AudioEngine::Offline(44100);
        MixerMusicInterface music(engine, folders);
        std::vector<int16_t> block(256 * 2);
        if (!music.LoadSample(0, "main", true)) {
            state.SkipWithError("cannot load the song");
            return;
        }
        for (auto _ : state) {
            music.StopMusic(0);
            engine->GetMixer()->Render(block.data(), 256);  // the audio thread lets go of it
            music.Update();                                 // and it is freed
            music.PlayMusic(0, 0, false);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RestartStoppedSong)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Kalder
