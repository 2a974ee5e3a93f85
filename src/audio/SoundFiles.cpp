#include "audio/SoundFiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Kalder {

namespace fs = std::filesystem;

std::string NormalizeSoundName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string CacheFileName(const std::string& name) {
    const size_t cut = name.find_last_of("\\/");
    if (cut == std::string::npos) return "cached_" + name + ".wav";
    return name.substr(0, cut + 1) + "cached_" + name.substr(cut + 1) + ".wav";
}

uint64_t SourceFileTime(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec) return 0;
    const auto sys = std::chrono::file_clock::to_sys(t);
    const int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                              sys.time_since_epoch())
                              .count();
    constexpr int64_t kFrom1601To1970 = 116444736000000000;  // in 100 ns
    return uint64_t(ticks + kFrom1601To1970);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    if (!fs::is_regular_file(path, ec)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        problem = ec ? ec.message() : "larger than any sound the game plays (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))) {
        problem = "could not be read";
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

void ReportSoundProblem(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace Kalder
