#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fonts/FontErrorHook.h"

namespace Kalder::test {

// Collects the fatal errors fonts report while it lives.
class ErrorCapture {
public:
    ErrorCapture() {
        old_ = SetFontErrorHook([this](const std::string& title, const std::string& text) {
            titles.push_back(title);
            texts.push_back(text);
        });
    }
    ~ErrorCapture() { SetFontErrorHook(old_); }
    // True when exactly one error was shown and its text contains `part`.
    bool Only(const std::string& part) const { return texts.size() == 1 && texts[0].find(part) != std::string::npos; }

    std::vector<std::string> titles, texts;

private:
    FontErrorHook old_;
};

// A scratch folder removed with the object.
class TempDir {
public:
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("orrin_fonts_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const std::string& content) const {
        auto file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    std::filesystem::path path;

private:
    static inline int counter_ = 0;
};

} // namespace Kalder::test
