#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Kalder::platform {

// The player's folders kept in the browser's IndexedDB. Each folder is mounted on emscripten's
// IDBFS and filled from the database before `ready` runs, so the game reads what an earlier visit
// wrote. Afterwards every write under them is copied back (SyncStoredFolders); copies asked for
// while one runs are merged into a single one after it, so the last write always reaches the
// database.
void MountStoredFolders(const std::vector<std::string>& folders, std::function<void()> ready);

// Copies the stored folders to the database when `path` lies in one of them (any path: always).
void SyncStoredFolders(const std::string& path = {});

// For a page that may be closed next: every stored file is put into the database in one go, all
// requests made before returning, without waiting for the database's answers first as a copy
// does (a closing page runs no more callbacks). Removals wait for the next copy.
void StoreBeforeLeaving();

} // namespace Kalder::platform
