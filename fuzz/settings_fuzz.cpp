// The settings reader on arbitrary bytes: it never reads out of bounds, values never hold a line
// break, numbers fit 32 bits, stored values survive a save and reload, and a file it wrote is read
// and written again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/SettingsStore.h"

namespace {

using Kalder::platform::SettingsStore;

std::string ScratchPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/orrin_settings_fuzz_" + std::to_string(getpid()) + ".ini";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names the game stores, and some no reader should choke on.
const char* const kNames[] = {"ScreenMode", "Fullscreen", "Volume", "MusicVolume", "SfxVolume",
                              "Scale", "A", "", "=", "x y"};

void Reload(SettingsStore& store) {
    if (!store.Save() || !store.Load()) __builtin_trap();
    if (store.GetDword("Volume") != 42u || store.GetString("PlayerName") != "Noah") __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    SettingsStore store(path);
    if (!store.Load()) __builtin_trap();
    for (const char* name : kNames) {
        if (auto text = store.GetString(name))
            if (text->find('\n') != std::string::npos) __builtin_trap();
        (void)store.GetDword(name);
    }
    store.SetDword("Volume", 42);
    store.SetString("PlayerName", "No\nah\r");
    if (store.GetDword("Volume") != 42u || store.GetString("PlayerName") != "Noah") __builtin_trap();

    Reload(store);
    Reload(store);
    const std::string written = ReadAll(path);
    Reload(store);
    if (ReadAll(path) != written) __builtin_trap();
    return 0;
}
