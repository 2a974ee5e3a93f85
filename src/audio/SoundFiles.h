#pragma once
#include <cstdint>
#include <string>

namespace Kalder {

// File names and reports shared by the effect and music loaders (the files themselves are read and
// written through platform/Files.h).

// Names may use "\" or "/"; files are opened with "/".
std::string NormalizeSoundName(const std::string& name);

// The decode cache's name for a sound's name: folder part (up to and including the last
// separator) + "cached_" + the rest + ".wav".
std::string CacheFileName(const std::string& name);

// Where sounds are read and their decode caches kept. A name such as "sounds/click" is read from
// the source folder and cached under the same name (CacheFileName) in the cache folder, never
// beside its source. An empty source folder takes names as given; an empty cache folder keeps no
// caches (every start decodes again).
struct SoundFolders {
    std::string source;
    std::string cache;

    std::string SourceOf(const std::string& name) const;
    std::string CacheOf(const std::string& name) const;
};

// Last-write time in 100-nanosecond units since 1601-01-01 (the unit the caches store);
// 0 when the file is missing.
uint64_t SourceFileTime(const std::string& path);
// The size in bytes; 0 when the file is missing.
uint64_t SourceFileSize(const std::string& path);

// One line on standard error about a sound file that exists but could not be used.
void ReportSoundProblem(const std::string& path, const std::string& reason);

} // namespace Kalder
