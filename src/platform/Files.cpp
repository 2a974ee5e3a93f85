#include "platform/Files.h"

#if ORRIN_WITH_WEB
#include "platform/web/WebStorage.h"
#endif

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace Kalder::platform {

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// Closes a descriptor on every way out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, for the callers that must know whether the close failed; the errno on failure.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// Six letters or digits no other writer is likely to pick at the same moment.
std::string RandomSuffix() {
    static std::atomic<uint64_t> counter{0};
    uint64_t seed = 0;
#if ORRIN_WITH_WEB
    if (::getentropy(&seed, sizeof seed) != 0)  // the browser's crypto; there is no getrandom
#else
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed))
#endif
        seed = (uint64_t(::getpid()) << 32) ^ uint64_t(std::time(nullptr));
    seed += counter.fetch_add(0x9E3779B97F4A7C15ull);
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out += kLetters[seed % (sizeof kLetters - 1)];
        seed /= sizeof kLetters - 1;
    }
    return out;
}

// A new temporary file beside `path`, or -1 with errno set. Only a file this call creates is
// returned: O_EXCL refuses every name that exists (links included, dangling or not).
int CreateTemporary(const std::string& path, std::string& temp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    temp = TemporaryNameOf(path);
    int fd = ::open(temp.c_str(), kFlags, 0666);
    for (int attempt = 0; fd < 0 && errno == EEXIST && attempt < 100; ++attempt) {
        temp = TemporaryNameOf(path) + "." + RandomSuffix();
        fd = ::open(temp.c_str(), kFlags, 0666);
    }
    return fd;
}

int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

// Makes a finished rename in `folder` durable. Some file systems cannot flush a folder and say so
// with EINVAL; that is no failure of ours.
int FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    Descriptor dir(fd);
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;
    return 0;
}

} // namespace

std::string TemporaryNameOf(const std::string& path) { return path + ".tmp"; }

FileRead ReadFile(const std::string& path, size_t limit) {
    FileRead result;
    auto fail = [&](const std::string& why) {
        result.status = FileRead::Status::Failed;
        result.problem = why;
        result.bytes.clear();
        return result;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        return fail(ErrorText(errno));
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(ErrorText(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    if (uint64_t(info.st_size) > limit)
        return fail("it is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(limit) +
                    " a file of its kind may have");

    // The size is only a first guess: the file may grow or shrink while it is read.
    result.bytes.resize(size_t(info.st_size) + 1);
    size_t have = 0;
    for (;;) {
        if (have == result.bytes.size()) {
            if (have > limit) return fail("it grew past " + std::to_string(limit) + " bytes while it was read");
            result.bytes.resize(std::min(limit + 1, have * 2));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ErrorText(errno));
        }
        if (n == 0) break;
        have += size_t(n);
    }
    if (have > limit) return fail("it grew past " + std::to_string(limit) + " bytes while it was read");
    result.bytes.resize(have);
    result.status = FileRead::Status::Ok;
    return result;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) return fail("no temporary file could be made beside it: " + ErrorText(errno));
    Descriptor file(fd);
    auto failAndRemove = [&](const std::string& why) {
        ::unlink(temp.c_str());
        return fail(why);
    };
    if (int error = WriteAll(fd, bytes)) return failAndRemove(ErrorText(error));
    if (::fsync(fd) != 0) return failAndRemove(ErrorText(errno));
    if (int error = file.Close()) return failAndRemove(ErrorText(error));
    if (::rename(temp.c_str(), path.c_str()) != 0) return failAndRemove(ErrorText(errno));
#if ORRIN_WITH_WEB
    // A page's files live in the browser's database: copied there after every write.
    SyncStoredFolders(path);
#endif
    if (int error = FlushFolder(FolderOf(path)))
        return fail("the new contents are in place but the folder could not be flushed: " + ErrorText(error));
    return true;
}

bool RemoveFile(const std::string& path) {
    if (path.empty() || ::unlink(path.c_str()) != 0) return false;
#if ORRIN_WITH_WEB
    SyncStoredFolders(path);
#endif
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* problem) {
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               problem);
}

} // namespace Kalder::platform
