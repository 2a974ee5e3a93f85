#include "board/BoardHost.h"

#include <cstdio>

namespace Kalder {

void BoardHost::ReportProblem(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

std::string BoardHost::SavedGamePath(int slot) const { return "data/savegame" + std::to_string(slot) + ".dat"; }

bool BoardHost::DeleteSavedGame(int slot) { return std::remove(SavedGamePath(slot).c_str()) == 0; }

} // namespace Kalder
