#pragma once
// Reading and replacing whole files: the one way saved games, high scores, settings, decode
// caches, pictures and sounds reach the disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kalder::platform {

// What ReadFile found. A missing file is not a problem (the caller uses its defaults); anything
// else that kept the bytes from being read says why in `problem`, in words a player can be shown.
struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;
    std::string problem;

    bool Ok() const { return status == Status::Ok; }
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The whole of a regular file of at most `limit` bytes. Opened without blocking, so a pipe or a
// device put in a file's place is refused rather than waited on; folders, devices and files over
// the limit are refused with a reason.
FileRead ReadFile(const std::string& path, size_t limit);

// Replaces `path` with `bytes` so that it holds either the old or the new contents, whatever
// happens: the bytes go to a new temporary file in the same folder (never one that exists, never
// through a link), are flushed to the disk, and the file is renamed over the target; the folder is
// flushed too, so the rename survives a power cut. On a failure before the rename the temporary
// file is removed and the target is as it was; `problem` (when given) says why. A folder that
// cannot be flushed after the rename is reported too, with the new contents already in place.
// The folder must exist.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* problem = nullptr);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* problem = nullptr);

// Removes the file `path`; false when there was none or it could not be removed.
bool RemoveFile(const std::string& path);

// The first name a temporary file of `path` gets ("NAME.tmp"); when something else stands there the
// writer picks an unused name of the form "NAME.tmp.XXXXXX".
std::string TemporaryNameOf(const std::string& path);

} // namespace Kalder::platform
