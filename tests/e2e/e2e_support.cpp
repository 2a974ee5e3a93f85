/*
 * Implements the whole-program harness. A GameRun makes a scratch folder per test name and
 * process, holding a copy of the runtime folder and a settings folder. Settings, demo events and
 * screenshot requests are gathered first, and Run writes the demo file and launches the executable
 * through the shell. LoadSave, ReadSettings and ReadPicture then read what the run left behind.
 * The destructor deletes the folder unless ORRIN_E2E_KEEP is set.
 */
#include "e2e/E2eSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "graphics/ImageLoader.h"

namespace fs = std::filesystem;

namespace Kalder::e2e {

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps the text in single quotes for the shell and turns each quote into '\'' so it cannot end
// the quoting: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

GameRun::GameRun(const std::string& name) {
    // The process id keeps parallel test processes apart, and remove_all clears anything an
    // earlier run with the same name and id left behind.
    dir_ = fs::temp_directory_path() / ("orrin-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    root_ = dir_ / "root";
    config_ = dir_ / "config";
    fs::create_directories(root_);
    fs::create_directories(config_);
    // A copy, because the game writes saves into data/ and decode caches beside the sounds.
    for (const char* folder : {"images", "sounds", "music", "data"}) {
        fs::path from = fs::path(ORRIN_RUNTIME_DIR) / folder;
        fs::create_directories(root_ / folder);
        for (const auto& entry : fs::directory_iterator(from)) {
            std::string file = entry.path().filename().string();
            // Skips existing saves and decode caches, so every run starts without them.
            if (file.rfind("cached_", 0) == 0 || file.rfind("savegame", 0) == 0) continue;
            fs::copy(entry.path(), root_ / folder / file, fs::copy_options::recursive);
        }
    }
}

GameRun::~GameRun() {
    std::error_code ec;
    if (!std::getenv("ORRIN_E2E_KEEP")) fs::remove_all(dir_, ec);
}

void GameRun::WriteSettings(const std::string& lines) {
    fs::path folder = config_ / "Tallow" / "VidiraRev";
    fs::create_directories(folder);
    std::ofstream(folder / "settings.ini") << lines;
}

std::string GameRun::ReadSettings() const { return Slurp(config_ / "Tallow" / "VidiraRev" / "settings.ini"); }

void GameRun::Move(int64_t u, int x, int y) {
    demo_ += std::to_string(u) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A click takes three updates: Click(20, x, y) moves at 20, presses button 1 at 21 and releases it
// at 22.
void GameRun::Click(int64_t u, int x, int y) {
    Move(u, x, y);
    demo_ += std::to_string(u + 1) + " down " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
    demo_ += std::to_string(u + 2) + " up " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
}

void GameRun::AppendDemoFile(const fs::path& file) { demo_ += Slurp(file); }

void GameRun::Screenshot(int64_t u, const std::string& file) {
    // Stored as "update:path", the form that is passed to --screenshot.
    shots_.push_back(std::to_string(u) + ":" + (dir_ / file).string());
}

RunResult GameRun::Run(uint32_t seed, int64_t ticks, bool withSound) {
    fs::path demo = dir_ / "demo.txt";
    std::ofstream(demo) << demo_;
    fs::path errors = dir_ / "stderr.txt";
    std::string cmd = "env";
    // Unless sound is wanted, the audio driver variable is removed from the environment.
    if (!withSound) cmd += " -u SDL_AUDIODRIVER";
    cmd += " XDG_CONFIG_HOME=" + Quote(config_.string()) + " " + Quote(ORRIN_EXE) + " --headless --seed " + std::to_string(seed) + " --ticks " +
           std::to_string(ticks) + " --root " + Quote(root_.string()) + " --demo-play " + Quote(demo.string());
    for (const std::string& s : shots_) cmd += " --screenshot " + Quote(s);
    cmd += " >/dev/null 2>" + Quote(errors.string());
    // The signal a write past the limit raises is ignored (and stays so in the program), so the
    // write fails as on a full disk.
    if (fileSizeLimit_ > 0) cmd = "trap '' XFSZ; prlimit --fsize=" + std::to_string(fileSizeLimit_) + " " + cmd;
    int status = std::system(cmd.c_str());
    RunResult r;
    // system returns -1 when no shell could be started, and WIFEXITED is false when a signal ended
    // the program.
    r.exitedNormally = status != -1 && WIFEXITED(status);
    r.exitCode = r.exitedNormally ? WEXITSTATUS(status) : -1;
    r.errors = Slurp(errors);
    return r;
}

std::optional<SavedGame> GameRun::LoadSave(int slot) const {
    fs::path file = root_ / "data" / ("savegame" + std::to_string(slot) + ".dat");
    // A missing file gives nullopt; when parsing fails, the reason is dropped.
    if (!fs::exists(file)) return std::nullopt;
    std::string why;
    return SavedGame::Parse(Slurp(file), &why);
}

Picture ReadPicture(const fs::path& file) {
    Picture p;
    auto image = ReadPngImage(file.string());
    // An unreadable picture leaves the size at zero and the pixel list empty.
    if (!image) return p;
    p.width = image->width;
    p.height = image->height;
    p.pixels.assign(image->bits.get(), image->bits.get() + size_t(p.width) * size_t(p.height));
    return p;
}

} // namespace Kalder::e2e
