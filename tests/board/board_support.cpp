/*
 * Implements the board test helpers. ASCII pictures convert to piece kinds and back, and
 * ScratchHost keeps its save files in a temporary directory of its own. The free functions build a
 * board from the host's session, write a picture straight into its pieces, advance it on the
 * host's clock and click cell centres. All of them set the board's fields directly rather than
 * reaching a position through play.
 */
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"

namespace Kalder::test {

namespace {
// Letters 'a'..'m' give kinds 0..12; any other unknown character, '.' included, becomes Empty.
int KindOf(char c) {
    if (c >= 'a' && c <= 'm') return c - 'a';
    if (c == '#') return Kind::Block;
    if (c == 'X') return Kind::Crate;
    return Kind::Empty;
}
// Inverse of KindOf; a kind that is neither an animal, a block nor a crate prints as '.'.
char CharOf(int kind) {
    if (Kind::IsAnimal(kind)) return char('a' + kind);
    if (kind == Kind::Block) return '#';
    if (kind == Kind::Crate) return 'X';
    return '.';
}
} // namespace

ScratchHost::ScratchHost() {
    // The process id plus a per-process counter keeps directories apart across parallel test runs
    // and across several hosts in one run.
    static int counter = 0;
    saveDir = (std::filesystem::temp_directory_path() /
               ("orrin-board-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    std::filesystem::create_directories(saveDir);
}

ScratchHost::~ScratchHost() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
}

std::string ScratchHost::SavedGamePath(int slot) const {
    return saveDir + "/savegame" + std::to_string(slot) + ".dat";
}

std::vector<std::string> ScratchHost::TakeSamples() {
    std::vector<std::string> names;
    for (int id : samples) names.push_back(Sample::Name(id));
    samples.clear();
    return names;
}

int ScratchHost::Count(int sampleId) const {
    int n = 0;
    for (int id : samples) n += id == sampleId;
    return n;
}

std::unique_ptr<Board> MakeBoard(ScratchHost& host, int type, int difficulty, int level) {
    host.session.gameType = type;
    host.session.difficulty = difficulty;
    // The session holds one below the level that the header documents the board as starting.
    host.session.level = level - 1;
    auto board = std::make_unique<Board>(&host, host.session, false);
    board->paused = false;
    return board;
}

void SetGrid(Board& board, const std::vector<std::string>& picture) {
    board.CreateEmptyGrid();
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) {
            Piece* p = board.At(c, r);
            // Missing rows and short strings read as '.', so "" stands for an empty row.
            p->kind = KindOf(r < int(picture.size()) && c < int(picture[size_t(r)].size()) ? picture[size_t(r)][size_t(c)] : '.');
            p->offsetY = 0;
            p->fallSpeed = 1;
        }
    for (auto& p : board.nextRow) p->offsetY = 50;
    board.state = BoardState::Playing;
    board.waterY = board.waterStartY; // as the intro leaves it
    board.selected = nullptr;
}

std::vector<std::string> Picture(const Board& board) {
    std::vector<std::string> rows(9, std::string(9, '.'));
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) rows[size_t(r)][size_t(c)] = CharOf(board.At(c, r)->kind);
    return rows;
}

void RunTicks(Board& board, ScratchHost& host, int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves before each Update, so the board sees 10 ms pass on every tick.
        host.ms += 10;
        board.Update();
    }
}

int PX(int col) { return CellX(col) + 25; }
int PY(int row) { return CellY(row) + 25; }

void Click(Board& board, int col, int row) {
    board.MouseMove(PX(col), PY(row));
    board.MouseDown(PX(col), PY(row), 1);
    board.MouseUp(PX(col), PY(row));
}

} // namespace Kalder::test
