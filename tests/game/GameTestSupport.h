#pragma once
// The game's application started headless in-process on a scratch copy of the baked runtime folder.
#include <memory>

#include "board/BoardTestAccess.h"
#include "game/OrrinApp.h"

namespace Kalder::test {

// A started application (title screen shown), with no saved games and the tutorial switched off.
std::unique_ptr<OrrinApp> StartGameApp();
// Presses a new-game button of the selection screen (Action, Strategy or Puzzle) and, when the
// difficulty dialog comes, takes the choice with that button id (Easy 60, Medium 61, Hard 62).
void StartNewGame(OrrinApp& app, int typeButton, int difficultyButton = 60);
// Runs n fixed updates of the application.
void RunUpdates(OrrinApp& app, int n);
// Runs updates until `done` holds or `limit` updates have passed; true when it held.
template <class Done>
bool RunUntil(OrrinApp& app, int limit, Done done) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        RunUpdates(app, 1);
    }
    return done();
}

} // namespace Kalder::test
