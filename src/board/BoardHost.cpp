/*
 * Default host calls: a problem prints to standard error, and deleting a save removes the slot's
 * file, failing when there is no path.
 */
#include "board/BoardHost.h"

#include <cstdio>

#include "platform/Files.h"

namespace Kalder {

void BoardHost::ReportProblem(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

bool BoardHost::DeleteSavedGame(int slot) {
    const std::string path = SavedGamePath(slot);
    return !path.empty() && platform::RemoveFile(path);
}

} // namespace Kalder
