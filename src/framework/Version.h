#pragma once

namespace Kalder {

// The game's version ("1.0.0"), the project version of the build.
const char* GameVersion();

} // namespace Kalder
