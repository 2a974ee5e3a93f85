/*
 * Formats a fault into a fixed text buffer. Build resets the buffer and writes the exception line,
 * the module and logical address, the frames and the registers. It then adds the caller's system,
 * library and run text and ends with the file's trailing line break. Every piece goes through Add,
 * which copies up to the capacity and always leaves a terminating nul. Hex and Decimal format
 * their digits in stack arrays, so the formatting itself allocates nothing.
 */
#include "framework/CrashReport.h"

namespace Kalder {

namespace {

// Pairs an exception code with the name printed for it.
struct ExceptionEntry {
    uint32_t code;
    const char* name;
};

// Searched in this order.
constexpr ExceptionEntry kExceptions[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

} // namespace

// A linear scan; the first entry with a matching code wins.
const char* CrashReport::ExceptionName(uint32_t code) {
    for (const ExceptionEntry& e : kExceptions)
        if (e.code == code) return e.name;
    return nullptr;
}

void CrashReport::Add(const char* s) {
    while (s && *s && length_ < kCapacity) text_[length_++] = *s++;
    text_[length_] = '\0';
}

// Writes at least minDigits digits, up to a limit of 16, so 0x1F with 4 gives "001F". The digits
// are collected lowest first and then reversed.
void CrashReport::Hex(uint64_t value, int minDigits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[17];
    int n = 0;
    do reversed[n++] = digits[value & 15];
    while ((value >>= 4) != 0);
    while (n < minDigits && n < 16) reversed[n++] = '0';
    char text[17];
    for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
    text[n] = '\0';
    Add(text);
}

void CrashReport::Decimal(long value) {
    char reversed[24];
    int n = 0;
    // The value is negated as unsigned, so even the most negative long has a magnitude. For -42
    // the digits come out as "24", then "-", and read back as "-42".
    unsigned long v = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do reversed[n++] = char('0' + v % 10);
    while ((v /= 10) != 0);
    if (value < 0) reversed[n++] = '-';
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
    text[n] = '\0';
    Add(text);
}

void CrashReport::Line(const char* s) {
    Add(s);
    Add("\r\n");
}

void CrashReport::Build(const platform::CrashInfo& info, const char* system, const char* libraries,
                        const char* runInfo) {
    // Resetting the length makes each Build replace the previous report instead of appending to
    // it.
    length_ = 0;
    text_[0] = '\0';

    if (const char* name = ExceptionName(info.code)) {
        Add("Exception: ");
        Add(name);
        Add(" (code 0x");
    } else {
        Add("Unknown exception: (code 0x");
    }
    // The code is printed in lower case without padding, while addresses use upper case padded to
    // 8 digits. So 0xC0000005 at 0x40123A reads "(code 0xc0000005) at address 0040123A".
    Hex(info.code, 1, false);
    Add(") at address ");
    Hex(info.address, 8);
    Add(" in thread ");
    Hex(info.threadId, 1);
    Line();
    Add("Module: ");
    Line(info.where.module);
    Add("Logical Address: ");
    Hex(info.where.section, 4);
    Add(":");
    Hex(info.where.offset, 8);
    Line();
    Line();

    AddFrames(info);
    Line();

    AddRegisters(info.regs);
    Line();

    Add(system);
    Add(libraries);
    if (runInfo && *runInfo) {
        Line();
        Add(runInfo);
    }

    // The saved file ends with one more line break; the buffer keeps room for it.
    fileLength_ = length_;
    // The three bytes past kCapacity hold "\r\n" and the nul even when the text has filled
    // kCapacity. Length leaves these bytes out; FileLength counts them.
    text_[fileLength_++] = '\r';
    text_[fileLength_++] = '\n';
    text_[fileLength_] = '\0';
}

void CrashReport::AddFrames(const platform::CrashInfo& info) {
    for (int i = 0; i < info.frameCount; ++i) {
        const platform::CrashFrame& f = info.frames[i];
        const platform::CodeLocation& w = f.where;
        // Frames found by following frame pointers take one line: pc, frame, logical address and
        // module. Unwound frames give frame, pc, then a symbol or address, then a line of four
        // parameters and a blank line.
        if (!info.unwound) {
            // Followed through saved frame pointers: program counter first.
            Hex(f.pc, 8);
            Add("  ");
            Hex(f.frame, 8);
            Add("  ");
            Hex(w.section, 4);
            Add(":");
            Hex(w.offset, 8);
            Add(" ");
            Line(w.module);
            continue;
        }
        Hex(f.frame, 8);
        Add(" ");
        Hex(f.pc, 8);
        Add(" ");
        // When the symbol name is empty, the module's section and offset are printed instead.
        if (w.symbol[0]) {
            Add(w.symbol);
            Add("+");
            Hex(w.displacement, 1);
            Line();
        } else {
            Hex(w.section, 4);
            Add(":");
            Hex(w.offset, 8);
            Add(" ");
            Line(w.module);
        }
        Add("Params: ");
        for (int p = 0; p < 4; ++p) {
            if (p) Add(" ");
            Hex(f.params[p], 8);
        }
        Line();
        Line();
    }
    // A non-zero unwindError is printed in decimal after whatever frames were found.
    if (info.unwindError) {
        Add("StackWalk failed (error ");
        Decimal(info.unwindError);
        Line(")");
    }
}

void CrashReport::AddRegisters(const platform::CrashRegisters& r) {
    using Machine = platform::CrashRegisters::Machine;
    // Each register is printed as its name and 16 hex digits, followed by a space or by the line
    // break passed in after.
    auto reg = [this](const char* name, uint64_t value, const char* after) {
        Add(name);
        Add(":");
        Hex(value, 16);
        Add(after);
    };
    switch (r.machine) {
    case Machine::None: Line("Registers: not available on this machine"); return;
    case Machine::X86_64:
        reg("RAX", r.rax, " ");
        reg("RBX", r.rbx, " ");
        reg("RCX", r.rcx, " ");
        reg("RDX", r.rdx, " ");
        reg("RSI", r.rsi, " ");
        reg("RDI", r.rdi, "\r\n");
        reg("R8", r.r8, " ");
        reg("R9", r.r9, " ");
        reg("R10", r.r10, " ");
        reg("R11", r.r11, "\r\n");
        reg("R12", r.r12, " ");
        reg("R13", r.r13, " ");
        reg("R14", r.r14, " ");
        reg("R15", r.r15, "\r\n");
        reg("RIP", r.pc, " ");
        reg("RSP", r.sp, "  ");
        reg("RBP", r.fp, "\r\n");
        Add("CS:");
        Hex(r.cs, 4);
        Add(" SS:");
        Hex(r.ss, 4);
        Add(" FS:");
        Hex(r.fs, 4);
        Add(" GS:");
        Hex(r.gs, 4);
        Line();
        Add("Flags:");
        Hex(r.flags, 8);
        Line();
        return;
    case Machine::Aarch64: {
        // Four to a line: X0 to X28, then the frame pointer (X29), the link register (X30) and SP.
        char name[4] = {'X', 0, 0, 0};
        for (int i = 0; i < 29; ++i) {
            // Builds the name in place: 7 gives "X7", with the third byte as the terminator, and
            // 12 gives "X12".
            name[1] = char(i < 10 ? '0' + i : '0' + i / 10);
            name[2] = char(i < 10 ? 0 : '0' + i % 10);
            // Breaks the line after X3, X7 and so on up to X27, so X28 shares the last line with
            // FP, LR and SP.
            reg(name, r.x[i], i % 4 == 3 ? "\r\n" : " ");
        }
        reg("FP", r.fp, " ");
        reg("LR", r.lr, " ");
        reg("SP", r.sp, "\r\n");
        reg("PC", r.pc, " ");
        Add("PState:");
        Hex(r.pstate, 8);
        Line();
        return;
    }
    }
}

} // namespace Kalder
