#pragma once
// The game's application started headless in-process on a scratch copy of the baked runtime folder.
#include <memory>

#include "game/OrrinApp.h"

namespace Kalder::test {

// A started application (title screen shown), with no saved games and the tutorial switched off.
std::unique_ptr<OrrinApp> StartGameApp();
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
