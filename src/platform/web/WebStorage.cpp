/*
 * Mounts each folder on IDBFS, fills all of them from IndexedDB in one load, and then runs the
 * stored `ready` through orrin_storage_loaded. Later writes are copied back by StoreNow, whose
 * Module.orrinStorageBusy and orrinStorageAgain flags make overlapping requests one extra copy.
 * gFolders is shared by both directions, so syncing does nothing before MountStoredFolders.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

namespace Kalder::platform {

namespace {

// Holds only folders that were created and mounted.
std::vector<std::string> gFolders;
std::function<void()> gReady;

// One copy to the database at a time; a request during one makes one more afterwards.
// Module.orrinStorageBusy tells a page (and its test) whether everything written is stored.
EM_JS(void, StoreNow, (), {
    if (Module.orrinStorageBusy) {
        Module.orrinStorageAgain = true;
        return;
    }
    Module.orrinStorageBusy = true;
    const run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn('orrinsdor: the saved files could not be stored in the browser: ' + err);
            // The repeat starts after the finished copy, so a write made during it is caught.
            if (Module.orrinStorageAgain) {
                Module.orrinStorageAgain = false;
                run();
            } else {
                Module.orrinStorageBusy = false;
            }
        });
    };
    run();
});

EM_JS(void, PutEverything, (), {
    for (const mountpoint in IDBFS.dbs) {
        let store;
        try {
            // A database that cannot open a readwrite transaction is skipped.
            store = IDBFS.dbs[mountpoint].transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
        } catch (e) {
            continue;
        }
        IDBFS.getLocalSet({mountpoint: mountpoint}, function(err, local) {
            if (err) return;
            // Entries are put without waiting for answers.
            for (const path in local.entries)
                IDBFS.loadLocalEntry(path, function(err, entry) {
                    if (!err) IDBFS.storeRemoteEntry(store, path, entry, function() {});
                });
        });
    }
});

EM_JS(void, MountAndLoad, (const char* folder), {
    FS.mount(IDBFS, {}, UTF8ToString(folder));
});

EM_JS(void, LoadAll, (), {
    Module.orrinStorageBusy = true;
    FS.syncfs(true, function(err) {
        if (err) console.warn('orrinsdor: the saved files could not be read from the browser: ' + err);
        Module.orrinStorageBusy = false;
        Module._orrin_storage_loaded();
    });
});

} // namespace

void MountStoredFolders(const std::vector<std::string>& folders, std::function<void()> ready) {
    gReady = std::move(ready);
    for (const std::string& folder : folders) {
        // Empty names and folders that cannot be created are left unmounted.
        if (folder.empty()) continue;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) continue;
        MountAndLoad(folder.c_str());
        gFolders.push_back(folder);
    }
    // One load covers every mount, and `ready` runs only from its callback.
    LoadAll();
}

void SyncStoredFolders(const std::string& path) {
    bool stored = path.empty();
    for (const std::string& folder : gFolders)
        if (path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/'))
            stored = true;
    if (stored && !gFolders.empty()) StoreNow();
}

void StoreBeforeLeaving() {
    if (!gFolders.empty()) PutEverything();
}

} // namespace Kalder::platform

extern "C" EMSCRIPTEN_KEEPALIVE void orrin_storage_loaded() {
    // Moved out, so `ready` runs at most once.
    auto ready = std::move(Kalder::platform::gReady);
    if (ready) ready();
}
