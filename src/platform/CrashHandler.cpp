// Fault catching for the crash report. Sections:
//   prepared state      - what the handler needs, made before any fault
//   the handler         - registers, exception code, frames; then the framework's hooks
//   locations           - modules, loadable segments and symbols of code addresses
//   services            - file writing, the report window, the test faults
#include "platform/CrashHandler.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/FixedText.h"

extern char** environ;

namespace Kalder::platform {

namespace {

// ---------------------------------------------------------------- prepared state

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
// Enough for the unwinder, the demangler and the report's formatting after a stack overflow.
constexpr size_t kAltStackSize = 256 * 1024;
// A report that has not finished after this many seconds is taken to hang (a lock held by the
// faulting code); the rescue then writes what was formatted.
constexpr unsigned kWatchdogSeconds = 10;

CrashHooks gHooks;
bool gInstalled = false;
struct sigaction gPrevious[kSignalCount];
alignas(16) char gAltStack[kAltStackSize];
stack_t gPreviousAltStack;
volatile sig_atomic_t gDepth = 0;
CrashInfo gInfo;
char gExePath[PATH_MAX] = {};
const char* gExeName = "";
char gSystemText[1024] = {};
char* gDemangleBuffer = nullptr;
size_t gDemangleSize = 0;

using Out = FixedText;

void CopyText(char* to, size_t capacity, const char* from) {
    Out out(to, capacity);
    out.Add(from);
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    if (!in) in.open("/usr/lib/os-release");
    std::string line, pretty, name, version;
    auto value = [](const std::string& l, size_t from) {
        std::string v = l.substr(from);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    };
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = value(line, 12);
        else if (line.rfind("NAME=", 0) == 0) name = value(line, 5);
        else if (line.rfind("VERSION=", 0) == 0) version = value(line, 8);
    }
    if (!pretty.empty()) return pretty;
    if (!name.empty()) return version.empty() ? name : name + " " + version;
    return "unknown";
}

void PrepareSystemText() {
    Out out(gSystemText, sizeof gSystemText);
    utsname u{};
    if (uname(&u) == 0) {
        out.Add("Kernel: ");
        out.Add(u.sysname);
        out.Add(" ");
        out.Add(u.release);
        out.Add(" ");
        out.Add(u.version);
        out.Add(" ");
        out.Add(u.machine);
        out.Add("\r\n");
    }
    out.Add("Distribution: ");
    out.Add(OsReleaseName().c_str());
    out.Add("\r\n");
}

void PrepareExecutable() {
    ssize_t n = readlink("/proc/self/exe", gExePath, sizeof gExePath - 1);
    gExePath[n > 0 ? n : 0] = '\0';
    const char* slash = std::strrchr(gExePath, '/');
    gExeName = slash ? slash + 1 : gExePath;
}

_Unwind_Reason_Code NoStep(_Unwind_Context*, void*) { return _URC_NO_REASON; }

// The first use of the unwinder and of dladdr may load and allocate; do it now, not in a handler.
void PrimeLookups() {
    _Unwind_Backtrace(NoStep, nullptr);
    Dl_info info;
    dladdr(reinterpret_cast<void*>(&PrimeLookups), &info);
    if (!gDemangleBuffer) {
        gDemangleSize = 1024;
        gDemangleBuffer = static_cast<char*>(std::malloc(gDemangleSize));
    }
}

// ---------------------------------------------------------------- the handler

// Exception codes the report knows by name.
constexpr uint32_t kAccessViolation = 0xC0000005, kInPageError = 0xC0000006, kMisalignment = 0x80000002,
                   kIllegal = 0xC000001D, kPrivileged = 0xC0000096, kBoundsExceeded = 0xC000008C,
                   kFloatDivide = 0xC000008E, kFloatInexact = 0xC000008F, kFloatInvalid = 0xC0000090,
                   kFloatOverflow = 0xC0000091, kFloatUnderflow = 0xC0000093, kIntDivide = 0xC0000094,
                   kIntOverflow = 0xC0000095, kStackOverflow = 0xC00000FD;
// Signals without an exception of their own (an abort) get a code outside the table.
constexpr uint32_t kSignalCodeBase = 0xE0000000;

uint32_t ExceptionCode(int sig, int code, const CrashInfo& info) {
    switch (sig) {
    case SIGSEGV: {
        // A fault right beside the stack pointer is a push or call into the stack's guard page.
        uintptr_t sp = uintptr_t(info.regs.sp);
        uintptr_t d = info.dataAddress;
        uintptr_t distance = d > sp ? d - sp : sp - d;
        if (sp && distance < 64 * 1024) return kStackOverflow;
        return kAccessViolation;
    }
    case SIGBUS: return code == BUS_ADRALN ? kMisalignment : kInPageError;
    case SIGILL: return (code == ILL_PRVOPC || code == ILL_PRVREG) ? kPrivileged : kIllegal;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return kIntDivide;
        case FPE_INTOVF: return kIntOverflow;
        case FPE_FLTDIV: return kFloatDivide;
        case FPE_FLTOVF: return kFloatOverflow;
        case FPE_FLTUND: return kFloatUnderflow;
        case FPE_FLTRES: return kFloatInexact;
        case FPE_FLTINV: return kFloatInvalid;
        case FPE_FLTSUB: return kBoundsExceeded;
        default: return kSignalCodeBase | uint32_t(sig);
        }
    default: return kSignalCodeBase | uint32_t(sig);
    }
}

void ReadRegisters(CrashRegisters& r, const void* context) {
    if (!context) return;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    r.rax = uint64_t(g[REG_RAX]);
    r.rbx = uint64_t(g[REG_RBX]);
    r.rcx = uint64_t(g[REG_RCX]);
    r.rdx = uint64_t(g[REG_RDX]);
    r.rsi = uint64_t(g[REG_RSI]);
    r.rdi = uint64_t(g[REG_RDI]);
    r.r8 = uint64_t(g[REG_R8]);
    r.r9 = uint64_t(g[REG_R9]);
    r.r10 = uint64_t(g[REG_R10]);
    r.r11 = uint64_t(g[REG_R11]);
    r.r12 = uint64_t(g[REG_R12]);
    r.r13 = uint64_t(g[REG_R13]);
    r.r14 = uint64_t(g[REG_R14]);
    r.r15 = uint64_t(g[REG_R15]);
    r.pc = uint64_t(g[REG_RIP]);
    r.sp = uint64_t(g[REG_RSP]);
    r.fp = uint64_t(g[REG_RBP]);
    r.flags = uint64_t(g[REG_EFL]);
    // cs, gs, fs and (on kernels that save it) ss, 16 bits each from the low end.
    uint64_t segments = uint64_t(g[REG_CSGSFS]);
    r.cs = uint16_t(segments);
    r.gs = uint16_t(segments >> 16);
    r.fs = uint16_t(segments >> 32);
    r.ss = uint16_t(segments >> 48);
    r.machine = CrashRegisters::Machine::X86_64;
#elif defined(__aarch64__)
    const auto& m = uc->uc_mcontext;
    for (int i = 0; i < 29; ++i) r.x[i] = uint64_t(m.regs[i]);
    r.fp = uint64_t(m.regs[29]);
    r.lr = uint64_t(m.regs[30]);
    r.sp = uint64_t(m.sp);
    r.pc = uint64_t(m.pc);
    r.pstate = uint64_t(m.pstate);
    r.machine = CrashRegisters::Machine::Aarch64;
#else
    (void)r;
    (void)uc;
#endif
}

bool Readable(uintptr_t address, size_t size) {
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) page = 4096;
    uintptr_t first = address & ~uintptr_t(page - 1);
    uintptr_t last = (address + size - 1) & ~uintptr_t(page - 1);
    unsigned char resident[2];
    return mincore(reinterpret_cast<void*>(first), last - first + size_t(page), resident) == 0;
}

// Reads words of another frame's stack. Those may lie in a sanitiser's guard zones, which the
// report is entitled to read, so the reads are not instrumented.
__attribute__((no_sanitize("address", "undefined"))) void ReadWords(uintptr_t from, uintptr_t* to, size_t count) {
    const volatile uintptr_t* words = reinterpret_cast<const volatile uintptr_t*>(from);
    for (size_t i = 0; i < count; ++i) to[i] = words[i];
}

struct UnwindState {
    CrashInfo* info;
    uintptr_t faultPc;
    bool started = false;
    bool full = false;  // stopped at the frame limit
    bool ended = false; // reached the outermost frame
};

_Unwind_Reason_Code UnwindStep(_Unwind_Context* context, void* arg) {
    auto* st = static_cast<UnwindState*>(arg);
    int beforeInstruction = 0;
    uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    // Skip the handler's own frames up to the signal frame of the fault.
    if (!st->started) {
        if (ip != st->faultPc) return _URC_NO_REASON;
        st->started = true;
    }
    CrashInfo& info = *st->info;
    if (ip == 0) {
        st->ended = true;
        return _URC_NORMAL_STOP;
    }
    if (info.frameCount >= kCrashMaxFrames) {
        st->full = true;
        return _URC_NORMAL_STOP;
    }
    CrashFrame& f = info.frames[info.frameCount++];
    f.pc = ip;
    f.frame = _Unwind_GetCFA(context);
    if (f.frame && f.frame % sizeof(uintptr_t) == 0 && Readable(f.frame, sizeof f.params))
        ReadWords(f.frame, f.params, 4);
    return _URC_NO_REASON;
}

// Without unwind information: follow the saved frame pointers from the fault.
void WalkFramePointers(CrashInfo& info) {
    uintptr_t pc = uintptr_t(info.regs.pc), frame = uintptr_t(info.regs.fp);
    while (pc && info.frameCount < kCrashMaxFrames) {
        CrashFrame& f = info.frames[info.frameCount++];
        f.pc = pc;
        f.frame = frame;
        if (frame % sizeof(uintptr_t) != 0 || !Readable(frame, 2 * sizeof(uintptr_t))) break;
        uintptr_t words[2];
        ReadWords(frame, words, 2);
        uintptr_t next = words[0];
        pc = words[1];
        if (next % sizeof(uintptr_t) != 0 || next <= frame || !Readable(next, 2 * sizeof(uintptr_t))) break;
        frame = next;
    }
}

void CollectFrames(CrashInfo& info) {
    info.frameCount = 0;
    if (info.regs.machine != CrashRegisters::Machine::None) {
        UnwindState st{&info, uintptr_t(info.regs.pc)};
        _Unwind_Reason_Code result = _Unwind_Backtrace(UnwindStep, &st);
        if (st.started) {
            info.unwound = true;
            if (result != _URC_END_OF_STACK && !st.full && !st.ended) info.unwindError = int(result);
            return;
        }
        info.frameCount = 0;
        WalkFramePointers(info);
    }
}

void Handler(int sig, siginfo_t* si, void* context) {
    // A fault or a hang inside the report itself: keep what was formatted and end.
    sig_atomic_t depth = gDepth;
    gDepth = depth + 1;
    if (depth > 0) {
        if (gHooks.rescue) gHooks.rescue();
        _exit(gHooks.exitCode);
    }
    CrashInfo& info = gInfo;
    info.signal = sig;
    info.signalCode = si ? si->si_code : 0;
    info.dataAddress = si ? reinterpret_cast<uintptr_t>(si->si_addr) : 0;
    ReadRegisters(info.regs, context);
    info.address = info.regs.machine != CrashRegisters::Machine::None ? uintptr_t(info.regs.pc) : info.dataAddress;
    info.code = ExceptionCode(sig, info.signalCode, info);
    info.threadId = uint32_t(syscall(SYS_gettid));
    CollectFrames(info);

    struct sigaction watchdog {};
    watchdog.sa_sigaction = Handler;
    watchdog.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(kWatchdogSeconds);

    if (gHooks.report) gHooks.report(info);
    _exit(gHooks.exitCode);
}

// ---------------------------------------------------------------- locations

struct FindArgs {
    uintptr_t address;
    CodeLocation* out;
};

int FindObject(dl_phdr_info* object, size_t, void* data) {
    auto* args = static_cast<FindArgs*>(data);
    unsigned number = 0;
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const auto& ph = object->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        ++number;
        uintptr_t start = object->dlpi_addr + ph.p_vaddr;
        if (args->address < start || args->address - start >= ph.p_memsz) continue;
        const char* name = object->dlpi_name && object->dlpi_name[0] ? object->dlpi_name : gExePath;
        const char* slash = std::strrchr(name, '/');
        CopyText(args->out->module, sizeof args->out->module, slash ? slash + 1 : name);
        args->out->section = number;
        args->out->offset = args->address - start;
        return 1;
    }
    return 0;
}

// `lookup` is the address to name: a return address minus one, so a call at a function's very
// end is not named after the next function.
void Locate(uintptr_t address, uintptr_t lookup, CodeLocation& where) {
    where = CodeLocation{};
    FindArgs args{address, &where};
    dl_iterate_phdr(FindObject, &args);

    Dl_info dl{};
    void* entry = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(lookup), &dl, &entry, RTLD_DL_SYMENT)) return;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    if (!dl.dli_sname || !dl.dli_saddr) return;
    uintptr_t start = reinterpret_cast<uintptr_t>(dl.dli_saddr);
    // dladdr names the nearest exported symbol below the address, even when the address lies in a
    // hidden function after it; the symbol's size tells them apart.
    if (symbol && symbol->st_size && lookup - start >= symbol->st_size) return;
    const char* name = dl.dli_sname;
    int status = -1;
    if (gDemangleBuffer) {
        size_t size = gDemangleSize;
        char* demangled = abi::__cxa_demangle(name, gDemangleBuffer, &size, &status);
        if (status == 0 && demangled) {
            gDemangleBuffer = demangled;
            gDemangleSize = std::max(gDemangleSize, size);
            name = demangled;
        }
    }
    CopyText(where.symbol, sizeof where.symbol, name);
    where.displacement = address - start;
}

} // namespace

void ResolveCrashLocations(CrashInfo& info) {
    Locate(info.address, info.address, info.where);
    for (int i = 0; i < info.frameCount; ++i) {
        CrashFrame& f = info.frames[i];
        Locate(f.pc, i > 0 && f.pc ? f.pc - 1 : f.pc, f.where);
    }
    info.resolved = true;
}

void InstallCrashHandler(const CrashHooks& hooks) {
    gHooks = hooks;
    PrepareExecutable();
    PrepareSystemText();
    PrimeLookups();
    if (gInstalled) return;

    stack_t alt{};
    alt.ss_sp = gAltStack;
    alt.ss_size = sizeof gAltStack;
    sigaltstack(&alt, &gPreviousAltStack);

    struct sigaction action {};
    action.sa_sigaction = Handler;
    // No deferring: a fault inside the report must come back here to be rescued.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
}

void RestoreCrashHandler() {
    if (!gInstalled) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    sigaltstack(&gPreviousAltStack, nullptr);
    gInstalled = false;
}

CrashStackGuard::CrashStackGuard() {
    stack_ = std::malloc(kAltStackSize);
    if (!stack_) return;
    stack_t alt{};
    alt.ss_sp = stack_;
    alt.ss_size = kAltStackSize;
    if (sigaltstack(&alt, nullptr) != 0) {
        std::free(stack_);
        stack_ = nullptr;
    }
}

CrashStackGuard::~CrashStackGuard() {
    if (!stack_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(stack_);
}

// ---------------------------------------------------------------- services

const char* CrashSystemText() { return gSystemText; }


bool CrashWriteFile(const char* path, const char* data, size_t size) {
    // The old report goes first, by its name: a link planted there (symbolic or hard) is removed
    // rather than followed, and the new file is made only if nothing has taken the name since.
    unlink(path);
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        size -= size_t(n);
    }
    return close(fd) == 0 && ok;
}

void CrashWriteStderr(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(STDERR_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
    }
}

void CrashExecReportWindow(const char* reportPath) {
    // The new program inherits the signal mask and a pending alarm; it must start clean.
    alarm(0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char option[] = "--crash-report";
    char* argv[] = {gExePath, option, const_cast<char*>(reportPath), nullptr};
    if (gExePath[0]) execve(gExePath, argv, environ);
    char self[] = "/proc/self/exe";
    argv[0] = self;
    execve(self, argv, environ);
}

void CrashExit(int code) { _exit(code); }

// The deliberate faults are functions of their own so the report names them in the call stack.
// The sanitisers would stop them before they reach the processor, so they are not instrumented.
volatile int gTestZero = 0;
volatile bool gTestForever = true;

[[gnu::noinline]] __attribute__((no_sanitize("address", "undefined"))) void CrashTestAccessViolation() {
    volatile int* volatile target = nullptr;
    *target = 1;
}

[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) int CrashTestDivide(int numerator) { return numerator / gTestZero; }

[[gnu::noinline]] int CrashTestRecurse(int depth) {
    volatile char pad[256];
    pad[0] = char(depth);
    if (gTestForever) return CrashTestRecurse(depth + 1) + pad[0];
    return pad[0];
}

bool RaiseTestFault(const char* kind) {
    if (std::strcmp(kind, "segv") == 0) CrashTestAccessViolation();
    else if (std::strcmp(kind, "divide") == 0) (void)CrashTestDivide(1);
    else if (std::strcmp(kind, "stack") == 0) (void)CrashTestRecurse(0);
    else if (std::strcmp(kind, "abort") == 0) std::abort();
    else return false;
    return true;
}

} // namespace Kalder::platform
