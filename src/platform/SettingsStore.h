#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kalder::platform {

// A per-user key-value file standing in for a registry key: one `Name=value` line per value,
// numbers in decimal. Lines it does not understand are kept when it is written again, and it is
// written to a temporary file renamed into place, so a crash never leaves half a file.
class SettingsStore {
public:
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    // The file of a registry key such as "Tallow\VidiraRev": $XDG_CONFIG_HOME (or ~/.config) + the key
    // as folders + "settings.ini".
    static std::string PathForKey(const std::string& key);

    // False when the file does not exist or cannot be read; a damaged file warns on standard error
    // and yields what could be read of it.
    bool Load();
    bool Save() const;

    // A 32-bit number; absent when missing or not a decimal number that fits 32 bits.
    std::optional<uint32_t> GetDword(const std::string& name) const;
    void SetDword(const std::string& name, uint32_t value);
    std::optional<std::string> GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);

    const std::string& Path() const { return path_; }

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
