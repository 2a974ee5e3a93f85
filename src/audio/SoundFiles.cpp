/*
 * Builds the paths sounds are loaded from and cached to, reads a file's size and write time with 0
 * for any failure, and prints sound problems to standard error.
 */
#include "audio/SoundFiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace Kalder {

namespace fs = std::filesystem;

// Backslashes become slashes, so "music\title" and "music/title" name the same file.
std::string NormalizeSoundName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Prefixes the last path component and adds .wav: "music/title" gives "music/cached_title.wav",
// and "title" gives "cached_title.wav".
std::string CacheFileName(const std::string& name) {
    const size_t cut = name.find_last_of("\\/");
    if (cut == std::string::npos) return "cached_" + name + ".wav";
    return name.substr(0, cut + 1) + "cached_" + name.substr(cut + 1) + ".wav";
}

namespace {

// An empty folder leaves the name as it is, and a folder that already ends in a slash gets no
// second one.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

std::string SoundFolders::SourceOf(const std::string& name) const { return Join(source, NormalizeSoundName(name)); }

std::string SoundFolders::CacheOf(const std::string& name) const {
    // An empty string means no cache folder is set.
    if (cache.empty()) return {};
    return Join(cache, CacheFileName(NormalizeSoundName(name)));
}

uint64_t SourceFileSize(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : uint64_t(size);
}

uint64_t SourceFileTime(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec) return 0;
#if defined(_LIBCPP_VERSION)
    // libc++ (the browser build's) has no file_clock::to_sys; its file clock counts from 1970.
    const auto since1970 = t.time_since_epoch();
#else
    const auto since1970 = std::chrono::file_clock::to_sys(t).time_since_epoch();
#endif
    const int64_t ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since1970).count();
    constexpr int64_t kFrom1601To1970 = 116444736000000000;  // in 100 ns
    // Time since 1970 becomes 100 ns ticks plus the fixed offset.
    return uint64_t(ticks + kFrom1601To1970);
}

void ReportSoundProblem(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace Kalder
