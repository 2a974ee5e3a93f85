#include "board/BoardHost.h"

#include <cstdio>

namespace Kalder {

void BoardHost::ReportProblem(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

bool BoardHost::DeleteSavedGame(int slot) {
    const std::string path = SavedGamePath(slot);
    return !path.empty() && std::remove(path.c_str()) == 0;
}

} // namespace Kalder
