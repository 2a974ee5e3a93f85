#pragma once
// A full disk for a test: while one of these lives, every write past `bytes` of a file fails with
// EFBIG. SIGXFSZ is ignored meanwhile, or the first such write would end the test program.
#include <sys/resource.h>

#include <csignal>

namespace Kalder::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return active_; }

private:
    rlimit before_{};
    void (*handler_)(int) = SIG_DFL;
    bool active_ = false;
};

} // namespace Kalder::test
