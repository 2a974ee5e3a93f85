#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kalder::platform {

// A per-user key-value file standing in for a registry key: one `Name=value` line per value,
// numbers in decimal. Lines it does not understand are kept when it is written again, and it is
// replaced whole (WriteFileAtomically), so a crash never leaves half a file.
class SettingsStore {
public:
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    // The file of a registry key such as "Tallow\VidiraRev": $XDG_CONFIG_HOME (or ~/.config) + the key
    // as folders + "settings.ini". Empty when there is no such folder (platform/XdgFolders.h): a
    // store without a path reads nothing and writes nothing.
    static std::string PathForKey(const std::string& key);

    // False when the file does not exist or cannot be read (which warns on standard error); a
    // damaged file warns too and yields what could be read of it.
    bool Load();
    // False, with the reason in `problem`, when the file could not be written.
    bool Save(std::string* problem = nullptr) const;

    // A 32-bit number; absent when missing or not a decimal number that fits 32 bits.
    std::optional<uint32_t> GetDword(const std::string& name) const;
    void SetDword(const std::string& name, uint32_t value);
    std::optional<std::string> GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);

    const std::string& Path() const { return path_; }

    // Far more than any settings file this game writes (a few hundred bytes); a larger file is
    // not read.
    static constexpr size_t kMaxBytes = 64 * 1024;

private:
    struct Line {
        std::string name;  // empty for a line kept as it is
        std::string value; // or the whole text of a kept line
    };
    Line* FindLine(const std::string& name);
    const Line* FindLine(const std::string& name) const;


    std::string path_;
    std::vector<Line> lines_;
};

} // namespace Kalder::platform
