#pragma once
#include <cstddef>
#include <cstdint>

namespace Kalder::platform {

// Fault catching for the crash report. The handler runs on an alternate signal stack (so a stack
// overflow is caught too) and only describes the fault; the framework formats and writes the
// report. Everything the handler needs is prepared when it is installed, and the calls meant for
// the handler below avoid the heap, so they are safe inside a signal handler unless noted.

constexpr int kCrashMaxFrames = 48;

// Where a code address lies: the loaded image holding it, the 1-based number of the image's
// loadable segment that holds it and the offset from that segment's start, and the function.
struct CodeLocation {
    char module[128] = {};  // file name without folder; empty when no image holds the address
    unsigned section = 0;   // 0 when unknown
    uintptr_t offset = 0;
    char symbol[512] = {};  // demangled where possible; empty without a symbol
    uintptr_t displacement = 0;
};

struct CrashFrame {
    uintptr_t pc = 0;        // where the frame runs: the fault, then return addresses
    uintptr_t frame = 0;     // the frame's address (its canonical frame address)
    uintptr_t params[4] = {}; // the first four stack words at the frame address
    CodeLocation where;
};

// The registers of the faulting thread, in the set of the machine the program runs on; `machine` is
// None where the handler cannot read them. pc, sp and fp, where the fault happened and where the
// frame walk starts, belong to every set.
struct CrashRegisters {
    enum class Machine : uint8_t { None, X86_64, Aarch64 };
    Machine machine = Machine::None;
    uint64_t pc = 0, sp = 0, fp = 0; // x86-64: rip, rsp, rbp; AArch64: pc, sp, x29
    // x86-64
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
    uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    uint64_t flags = 0;
    uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
    // AArch64: x0 to x28, the link register x30 and the processor state
    uint64_t x[29] = {};
    uint64_t lr = 0, pstate = 0;
};

struct CrashInfo {
    int signal = 0, signalCode = 0;
    uint32_t code = 0;         // the exception code the report names (see CrashReport)
    uintptr_t address = 0;     // the faulting instruction
    uintptr_t dataAddress = 0; // the address the fault concerned, when the system says
    uint32_t threadId = 0;
    CodeLocation where;        // of `address`, filled by ResolveCrashLocations
    CrashRegisters regs;
    CrashFrame frames[kCrashMaxFrames];
    int frameCount = 0;
    bool unwound = false;      // frames come from the unwinder (else from the frame-pointer chain)
    int unwindError = 0;       // non-zero when the unwinder stopped early
    bool resolved = false;     // modules and symbols were looked up
};

// What the handler calls. `report` formats, writes and ends the process (it never returns in
// practice). `rescue` runs when `report` itself faults or hangs: it writes what was already
// formatted; the process then ends with `exitCode`.
struct CrashHooks {
    void (*report)(CrashInfo& info) = nullptr;
    void (*rescue)() = nullptr;
    int exitCode = 3;
};

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT and the calling thread's
// alternate stack; RestoreCrashHandler puts the previous handlers back.
void InstallCrashHandler(const CrashHooks& hooks);
void RestoreCrashHandler();

// An alternate signal stack for the lifetime of the object, for a thread of our own, so a stack
// overflow on that thread is reported too.
class CrashStackGuard {
public:
    CrashStackGuard();
    ~CrashStackGuard();
    CrashStackGuard(const CrashStackGuard&) = delete;
    CrashStackGuard& operator=(const CrashStackGuard&) = delete;

private:
    void* stack_ = nullptr;
};

// Fills the module, logical address and symbol of the fault and of every frame. It takes the
// dynamic loader's lock and demangles on the heap: call it after a plain report has been kept.
void ResolveCrashLocations(CrashInfo& info);

// The system's description, prepared at install: "Kernel: ..." and "Distribution: ..." lines, each
// ended by "\r\n". The libraries the game runs on are CrashLibraryText (platform/Backend.h).
const char* CrashSystemText();

// Writes a whole file, made anew in place of whatever had its name (a link there is removed, never
// followed); false on failure.
bool CrashWriteFile(const char* path, const char* data, size_t size);
void CrashWriteStderr(const char* data, size_t size);
// Replaces the process with the game's own executable showing the report saved at `reportPath`
// (relative paths are kept: the working folder carries over). Returns only when that failed.
void CrashExecReportWindow(const char* reportPath);
[[noreturn]] void CrashExit(int code);

// Hands the deliberate faults of --crash-test to the system: an access violation, an integer
// division by zero, a stack overflow or an abort. False for an unknown kind.
bool RaiseTestFault(const char* kind);

} // namespace Kalder::platform
