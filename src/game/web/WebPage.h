#pragma once
#include "framework/AppOptions.h"

namespace Kalder {

// The game as a page in a browser (the web build's main): the player's stored files are read
// from the browser first, then the game starts and the browser calls its loop once a frame.
// Returns at once; the page lives on.
void RunInPage(const AppOptions& options);

} // namespace Kalder
