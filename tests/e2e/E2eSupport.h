#pragma once
// Whole-program runs: the game started headless on a scratch copy of the baked runtime folder,
// driven by a demo of input events, with its settings in a scratch configuration folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/SavedGame.h"

namespace Kalder::e2e {

struct RunResult {
    bool exitedNormally = false; // false when a signal ended it
    int exitCode = -1;
    std::string errors; // standard error
};

class GameRun {
public:
    // A fresh root (a copy of the runtime folder) and settings folder named after `name`.
    explicit GameRun(const std::string& name);
    ~GameRun();

    // Settings lines written before the run ("ShowTutorial=0").
    void WriteSettings(const std::string& lines);
    std::string ReadSettings() const;
    // Input, appended in update order.
    void Move(int64_t update, int x, int y);
    void Click(int64_t update, int x, int y);
    void Event(const std::string& line) { demo_ += line + "\n"; }
    // Appends every event of a demo file.
    void AppendDemoFile(const std::filesystem::path& file);
    void Screenshot(int64_t update, const std::string& file);
    // Runs the program: --headless --seed --ticks, the demo and the screenshots.
    RunResult Run(uint32_t seed, int64_t ticks, bool withSound = false);
    void ClearDemo() { demo_.clear(); shots_.clear(); }
    // A full disk for the next runs: no file the program writes may grow past `bytes` (0: no limit).
    void LimitFileSize(size_t bytes) { fileSizeLimit_ = bytes; }

    std::optional<SavedGame> LoadSave(int slot) const;
    const std::filesystem::path& Root() const { return root_; }
    // The settings folder (XDG_CONFIG_HOME) of the run.
    const std::filesystem::path& Config() const { return config_; }
    std::filesystem::path Shot(const std::string& file) const { return dir_ / file; }

private:
    std::filesystem::path dir_, root_, config_;
    std::string demo_;
    std::vector<std::string> shots_;
    size_t fileSizeLimit_ = 0;
};

// Pixel words of a PNG screenshot (red low byte), or empty.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Picture ReadPicture(const std::filesystem::path& file);

// The screen positions the tests press.
struct Layout {
    int playX = 320, playY = 459;          // "CLICK HERE TO PLAY!"
    int actionX = 198, actionY = 188;      // selection buttons, 196 x 47 from x 100
    int strategyX = 198, strategyY = 242;
    int puzzleX = 198, puzzleY = 296;
    int continueX = 198, continueY = 350;
    int cornerQuitX = 30, cornerQuitY = 450;
    // "Easy" in the difficulty dialog (400 x 320, centred at y 80), and the first saved game listed
    // by the saved-game dialog when one slot holds a game (400 x 210 at y 135).
    int easyX = 320, easyY = 195;
    int onlySaveX = 320, onlySaveY = 230;
    // The Yes button of the quit dialog placed at (187, 87, 416, 300).
    int QuitYesX() const { return 187 + 38 + 40; }
    int QuitYesY(int buttonHeight) const { return 87 + 300 - 38 - buttonHeight / 2; }
};

} // namespace Kalder::e2e
