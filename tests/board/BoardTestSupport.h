#pragma once
// A scratch application for board tests, and grids written as ASCII pictures.
//
// A picture is 9 strings of 9 characters, row 0 first: 'a'..'m' are the animal kinds 0..12
// ('a' pig, 'b' lion ...), '.' an empty cell, '#' a block, 'X' a crate.
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardHost.h"

namespace Kalder::test {

class ScratchHost : public BoardHost {
public:
    ScratchHost();
    ~ScratchHost() override;

    void PlaySample(int id) override { samples.push_back(id); }
    void ShowModeHelp(int type) override { modeHelp.push_back(type); }
    void ShowTutorialDialog() override { ++tutorials; }
    void ShowLevelSummary() override {
        ++summaries;
        summaryShown = true;
    }
    void ShowGameOver() override {
        ++gameOvers;
        gameOverShown = true;
    }
    bool SummaryShown() const override { return summaryShown; }
    bool GameOverShown() const override { return gameOverShown; }
    bool FocusState() const override { return focus; }
    uint32_t Milliseconds() const override { return ms; }
    void CloseLevelSummary() override { summaryShown = false; }
    void ShowSelectionScreen(bool) override { ++selectionScreens; }
    bool HintsOn() const override { return showHints; }
    bool TutorialOn() const override { return showTutorial; }
    void ReportProblem(const std::string& message) override { problems.push_back(message); }
    std::string SavedGamePath(int slot) const override;

    // Sample names played since the last call, then forgets them.
    std::vector<std::string> TakeSamples();
    int Count(int sampleId) const;

    GameSession session;
    std::vector<int> samples;
    std::vector<int> modeHelp;
    std::vector<std::string> problems;
    int tutorials = 0, summaries = 0, gameOvers = 0, selectionScreens = 0;
    bool summaryShown = false, gameOverShown = false, focus = true;
    uint32_t ms = 100000;
    bool showHints = true, showTutorial = false;
    std::string saveDir;
};

// A board of the given type, difficulty and level (the level it starts is `level`).
std::unique_ptr<Board> MakeBoard(ScratchHost& host, int type, int difficulty = 0, int level = 1);
// Lays a picture on the board: pieces at rest in their cells, the water at its start, state Playing.
void SetGrid(Board& board, const std::vector<std::string>& picture);
// The board's grid as a picture.
std::vector<std::string> Picture(const Board& board);
// Advances the board n ticks, with 10 ms of the host's clock per tick.
void RunTicks(Board& board, ScratchHost& host, int n);
// Mouse helpers in cell terms: the centre of a cell.
int PX(int col);
int PY(int row);
void Click(Board& board, int col, int row);

} // namespace Kalder::test
