/*
 * Plain operating-system services for Linux-like systems: debug text to standard error, the
 * thread's kernel id and name, the running executable's path read from /proc, and handing freed
 * heap back on glibc. Each function stands alone and shares no state.
 */
#include "platform/System.h"

#include <pthread.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <climits>
#include <cstdio>
#include <sys/syscall.h>

namespace Kalder::platform {

void DebugOutput(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

#if defined(SYS_gettid)
uint32_t CurrentThreadId() { return uint32_t(syscall(SYS_gettid)); }
#else
uint32_t CurrentThreadId() { return 1; } // a system without threads of its own (a browser)
#endif

void NameCurrentThread(const char* name) { pthread_setname_np(pthread_self(), name); }

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so n is the length; a failed or empty read gives an
    // empty path.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, size_t(n));
}

std::string ExecutableDir() {
    std::string path = ExecutablePath();
    // Without any separator the current folder is returned instead.
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}


void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Kalder::platform
