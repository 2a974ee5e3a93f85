/*
 * Keeps a settings file as an ordered list of lines. Load splits the file into named entries and
 * lines kept as they are (comments, section headers, unreadable text); the getters and setters
 * work on that list in memory, and Save writes it back in the same order through
 * WriteFileAtomically. Entries are found by a linear search by name, and a name repeated on disk
 * is folded into its first entry. Load clears the list and Save writes only what the list holds,
 * so a file's other lines survive a Save only when Load ran first.
 */
#include "platform/SettingsStore.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/Files.h"
#include "platform/XdgFolders.h"

namespace Kalder::platform {

namespace fs = std::filesystem;

// Backslashes in the key become folder separators, so "Studio\Game" gives <config
// home>/Studio/Game/settings.ini. The result is empty when there is no config home.
std::string SettingsStore::PathForKey(const std::string& key) {
    const std::string base = XdgConfigHome();
    if (base.empty()) return {};
    std::string folder = key;
    for (char& c : folder)
        if (c == '\\') c = '/';
    return base + "/" + folder + "/settings.ini";
}

// Refuses names that could not be written back as one "name=value" line: control characters
// (newline, carriage return, NUL included), '=' and DEL.
static bool ValidName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '=' || c == 0x7F) return false;
    return true;
}

bool SettingsStore::Load() {
    lines_.clear();
    if (path_.empty()) return false;
    const FileRead file = ReadFile(path_, kMaxBytes);
    // A missing file is not reported. The list stays empty so every value takes its default.
    if (file.status == FileRead::Status::Missing) return false;
    if (!file.Ok()) {
        std::fprintf(stderr, "settings: cannot read %s (%s); using defaults\n", path_.c_str(), file.problem.c_str());
        return false;
    }
    const std::string text = file.Text();
    int damaged = 0;
    std::istringstream stream(text);
    std::string raw;
    while (std::getline(stream, raw)) {
        // All of a line's trailing carriage returns go, or each save would drop one of them.
        while (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t eq = raw.find('=');
        // Lines starting with '#', ';' or '[' are kept word for word, even when they hold an '='.
        bool comment = raw.empty() || raw[0] == '#' || raw[0] == ';' || raw[0] == '[';
        // Only the first '=' splits the line: "a=b=c" gives the name "a" and the value "b=c".
        if (!comment && eq != std::string::npos && ValidName(raw.substr(0, eq)) &&
            raw.find('\0') == std::string::npos) {
            std::string name = raw.substr(0, eq);
            // For a repeated name the later value wins but stays in the first entry's place, and
            // the later line is dropped, so Save writes the name once.
            if (Line* existing = FindLine(name))
                existing->value = raw.substr(eq + 1);
            else
                lines_.push_back({name, raw.substr(eq + 1)});
        } else {
            if (!comment) ++damaged;
            // An unnamed entry keeps the raw text in its value, and Save writes it back unchanged.
            lines_.push_back({std::string(), raw});
        }
    }
    if (damaged > 0)
        std::fprintf(stderr, "settings: %s has %d unreadable line%s; missing values use their defaults\n",
                     path_.c_str(), damaged, damaged == 1 ? "" : "s");
    return true;
}

bool SettingsStore::Save(std::string* problem) const {
    if (path_.empty()) {
        if (problem) *problem = "there is no folder for settings";
        return false;
    }
    std::error_code ec;
    fs::path target(path_);
    // A failure to create the folder is not reported here; WriteFileAtomically then fails and
    // gives its own reason.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string text;
    // Every line gets a '\n', even one that had none in the file.
    for (const Line& line : lines_) {
        if (line.name.empty())
            text += line.value + '\n';
        else
            text += line.name + '=' + line.value + '\n';
    }
    return WriteFileAtomically(path_, text, problem);
}

SettingsStore::Line* SettingsStore::FindLine(const std::string& name) {
    for (Line& line : lines_)
        if (line.name == name) return &line;
    return nullptr;
}

const SettingsStore::Line* SettingsStore::FindLine(const std::string& name) const {
    for (const Line& line : lines_)
        if (line.name == name) return &line;
    return nullptr;
}

std::optional<uint32_t> SettingsStore::GetDword(const std::string& name) const {
    const Line* line = FindLine(name);
    // More than 10 digits cannot fit in 32 bits. A 10-digit value such as "4294967296" still
    // passes this test and is caught by the range check below. Signs and spaces give nullopt.
    if (!line || line->value.empty() || line->value.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : line->value) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return uint32_t(value);
}

void SettingsStore::SetDword(const std::string& name, uint32_t value) { SetString(name, std::to_string(value)); }

std::optional<std::string> SettingsStore::GetString(const std::string& name) const {
    const Line* line = FindLine(name);
    if (!line) return std::nullopt;
    return line->value;
}

// Line breaks are removed so the value stays on one line. A new name that ValidName refuses is not
// added.
void SettingsStore::SetString(const std::string& name, const std::string& value) {
    std::string clean;
    for (char c : value)
        if (c != '\n' && c != '\r') clean += c;
    if (Line* line = FindLine(name))
        line->value = clean;
    else if (ValidName(name))
        lines_.push_back({name, clean});
}

} // namespace Kalder::platform
