#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kalder {

// File names and file access shared by the effect and music loaders.

// Names may use "\" or "/"; files are opened with "/".
std::string NormalizeSoundName(const std::string& name);

// The decode cache beside a source: folder part (up to and including the last separator) +
// "cached_" + the rest + ".wav".
std::string CacheFileName(const std::string& name);

// Last-write time in 100-nanosecond units since 1601-01-01 (the unit the caches store);
// 0 when the file is missing.
uint64_t SourceFileTime(const std::string& path);

// The whole file, or nothing when it is missing, unreadable or larger than `maxBytes`; for a file
// that exists but could not be read, `problem` says why.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes, std::string& problem);

// Writes through a temporary file and a rename, so a reader never sees half a file.
// False (and nothing left behind) when the folder is not writable.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// One line on standard error about a sound file that exists but could not be used.
void ReportSoundProblem(const std::string& path, const std::string& reason);

} // namespace Kalder
