// The report's text, from faults described by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/CrashReport.h"
#include "platform/CrashHandler.h"

namespace Kalder {
namespace {

// A hand-made x86-64 fault with two unwound frames: the first has a symbol and the second only
// module, section and offset. Tests copy it and change single fields.
platform::CrashInfo DivideFault() {
    platform::CrashInfo info;
    info.code = 0xC0000094;
    info.address = 0x55d0c0ffee12;
    info.threadId = 0x1f2e;
    std::strcpy(info.where.module, "orrinsdor");
    info.where.section = 2;
    info.where.offset = 0x1a2b3;
    info.regs.machine = platform::CrashRegisters::Machine::X86_64;
    info.regs.rax = 1;
    info.regs.pc = 0x55d0c0ffee12;
    info.regs.sp = 0x7ffc00001000;
    info.regs.cs = 0x33;
    info.regs.ss = 0x2b;
    info.regs.flags = 0x10246;
    // true selects the per-frame layout with Params lines. FramesWithAndWithoutSymbols shows the
    // layout that false selects.
    info.unwound = true;
    // Only frames[0] and frames[1] are filled, and only these two appear in the report.
    info.frameCount = 2;
    info.frames[0].pc = 0x55d0c0ffee12;
    info.frames[0].frame = 0x7ffc00001010;
    info.frames[0].params[0] = 0xabc;
    std::strcpy(info.frames[0].where.symbol, "Kalder::Divide(int)");
    info.frames[0].where.displacement = 0x12;
    info.frames[1].pc = 0x7f0000123456;
    info.frames[1].frame = 0x7ffc00001080;
    std::strcpy(info.frames[1].where.module, "libc.so.6");
    info.frames[1].where.section = 1;
    info.frames[1].where.offset = 0x23456;
    return info;
}

// libraries and run default to null, so most tests see a report without those parts. The text is
// bounded by Length rather than read up to a terminator.
std::string Build(const platform::CrashInfo& info, const char* libraries = nullptr, const char* run = nullptr) {
    auto report = std::make_unique<CrashReport>();
    report->Build(info, "Kernel: Linux 6.1 x86_64\r\nDistribution: Debian\r\n", libraries, run);
    return std::string(report->Text(), report->Length());
}

// Worked example: section 2 and offset 0x1a2b3 print as 0002:0001A2B3, and thread 0x1f2e prints as
// 1F2E in uppercase hex.
TEST(CrashReportText, NamesTheExceptionAndWhereItHappened) {
    std::string text = Build(DivideFault());
    EXPECT_EQ(text.rfind("Exception: Integer Divide by Zero (code 0xc0000094) at address 55D0C0FFEE12 in thread 1F2E\r\n"
                         "Module: orrinsdor\r\n"
                         "Logical Address: 0002:0001A2B3\r\n\r\n",
                         0),
              0u)
        << text;
}

// A code missing from the name table gives "Unknown exception:", and ExceptionName returns null
// for it. Code 0 is in the table.
TEST(CrashReportText, CodesOutsideTheTableAreUnknown) {
    struct Case {
        uint32_t code;
        const char* firstLine;
    };
    const Case cases[] = {
        {0xE0000006, "Unknown exception: (code 0xe0000006) at address "},
        {0x00000000, "Exception: Wait 0 (code 0x0) at address "},
        {0xC00000FD, "Exception: Stack Overflow (code 0xc00000fd) at address "},
        {0xC0000005, "Exception: Access Violation (code 0xc0000005) at address "},
    };
    for (const Case& c : cases) {
        platform::CrashInfo info = DivideFault();
        info.code = c.code;
        info.address = 0x1234;
        // Address 0x1234 is padded to eight digits, 00001234, while the longer address in
        // DivideFault prints all twelve digits unpadded.
        EXPECT_EQ(Build(info).rfind(std::string(c.firstLine) + "00001234 in thread", 0), 0u) << c.firstLine;
    }
    EXPECT_EQ(CrashReport::ExceptionName(0x80000003), std::string("Breakpoint"));
    EXPECT_EQ(CrashReport::ExceptionName(0xC0000097), nullptr);
}

// Unwound layout: frame address, then pc, then symbol plus displacement in hex (0x12 gives +12). A
// frame without a symbol shows section:offset and then the module. Params always lists four
// eight-digit values, and unset ones print as zero.
TEST(CrashReportText, FramesWithAndWithoutSymbols) {
    std::string text = Build(DivideFault());
    EXPECT_NE(text.find("\r\n\r\n7FFC00001010 55D0C0FFEE12 Kalder::Divide(int)+12\r\n"
                        "Params: 00000ABC 00000000 00000000 00000000\r\n\r\n"
                        "7FFC00001080 7F0000123456 0001:00023456 libc.so.6\r\n"
                        "Params: 00000000 00000000 00000000 00000000\r\n\r\n\r\nRAX:"),
              std::string::npos)
        << text;

    // The walked layout puts pc before frame, with two spaces between columns. A frame with no
    // module prints 0000:00000000 and an empty name, and no Params lines appear.
    platform::CrashInfo chain = DivideFault();
    chain.unwound = false;
    std::string walked = Build(chain);
    EXPECT_NE(walked.find("\r\n55D0C0FFEE12  7FFC00001010  0000:00000000 \r\n"
                          "7F0000123456  7FFC00001080  0001:00023456 libc.so.6\r\n\r\nRAX:"),
              std::string::npos)
        << walked;
    EXPECT_EQ(walked.find("Params:"), std::string::npos);

    // A nonzero unwindError keeps the frames and adds a StackWalk failed line before the
    // registers.
    platform::CrashInfo broken = DivideFault();
    broken.unwindError = 3;
    EXPECT_NE(Build(broken).find("libc.so.6\r\nParams: 00000000 00000000 00000000 00000000\r\n\r\n"
                                 "StackWalk failed (error 3)\r\n\r\nRAX:"),
              std::string::npos);
}

TEST(CrashReportText, RegistersSystemAndRunInformation) {
    // The libraries text follows the system description directly. A blank line then separates it
    // from the run information, which closes the report.
    std::string text = Build(DivideFault(), "SDL Ver: 2.26.5\r\n", "Product: Orrin's Dor Deluxe\r\nVersion: 1.0.0\r\n");
    EXPECT_NE(text.find("RAX:0000000000000001 RBX:0000000000000000 RCX:"), std::string::npos);
    EXPECT_NE(text.find("\r\nRIP:000055D0C0FFEE12 RSP:00007FFC00001000  RBP:0000000000000000\r\n"
                        "CS:0033 SS:002B FS:0000 GS:0000\r\n"
                        "Flags:00010246\r\n\r\n"
                        "Kernel: Linux 6.1 x86_64\r\nDistribution: Debian\r\nSDL Ver: 2.26.5\r\n\r\n"
                        "Product: Orrin's Dor Deluxe\r\nVersion: 1.0.0\r\n"),
              std::string::npos)
        << text;
    // 16 is the length of "Version: 1.0.0\r\n": 14 characters plus the line break.
    EXPECT_EQ(text.substr(text.size() - 16), "Version: 1.0.0\r\n");

    // Without the application's parts the system description ends the report.
    std::string bare = Build(DivideFault());
    // 22 is the length of "Distribution: Debian\r\n": 20 characters plus the line break.
    EXPECT_EQ(bare.substr(bare.size() - 22), "Distribution: Debian\r\n");
    // With no known machine, a single note line stands in for the register block.
    platform::CrashInfo noRegs = DivideFault();
    noRegs.regs.machine = platform::CrashRegisters::Machine::None;
    EXPECT_NE(Build(noRegs).find("Registers: not available on this machine\r\n"), std::string::npos);
}

// regs is cleared first so the x86 values from DivideFault cannot show up. Registers print four to
// a line, with decimal numbers in the names and sixteen hex digits each, so X26 holds 1A. X28
// shares its line with FP, LR and SP, and PState prints eight digits.
TEST(CrashReportText, Arm64RegistersFourToALine) {
    platform::CrashInfo info = DivideFault();
    info.regs = {};
    info.regs.machine = platform::CrashRegisters::Machine::Aarch64;
    for (int i = 0; i < 29; ++i) info.regs.x[i] = uint64_t(i);
    info.regs.fp = 0xffffc0de0010;
    info.regs.lr = 0xaaaabbbb0124;
    info.regs.sp = 0xffffc0de0000;
    info.regs.pc = 0xaaaabbbb0100;
    info.regs.pstate = 0x60001000;
    const std::string text = Build(info);
    EXPECT_NE(text.find("\r\n\r\nX0:0000000000000000 X1:0000000000000001 X2:0000000000000002 X3:0000000000000003\r\n"
                        "X4:0000000000000004 "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nX24:0000000000000018 X25:0000000000000019 X26:000000000000001A X27:000000000000001B\r\n"
                        "X28:000000000000001C FP:0000FFFFC0DE0010 LR:0000AAAABBBB0124 SP:0000FFFFC0DE0000\r\n"
                        "PC:0000AAAABBBB0100 PState:60001000\r\n\r\nKernel: "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("RAX:"), std::string::npos);
}

// Only the file copy carries the extra line break. FileText ends in a terminator, which is why the
// std::string built from it stops after those two bytes.
TEST(CrashReportText, SavedFileEndsWithOneMoreLineBreak) {
    auto report = std::make_unique<CrashReport>();
    report->Build(DivideFault(), "Kernel: x\r\n", nullptr, nullptr);
    ASSERT_EQ(report->FileLength(), report->Length() + 2);
    EXPECT_EQ(std::string(report->FileText() + report->Length()), "\r\n");
}

// Run information twice the capacity long is clamped so that Length equals kCapacity. The file
// copy still gets its two extra bytes, and strlen shows the terminator sits right after them.
TEST(CrashReportText, AnOverlongReportIsCutAtTheCapacity) {
    std::string huge(CrashReport::kCapacity * 2, 'x');
    auto report = std::make_unique<CrashReport>();
    report->Build(DivideFault(), "Kernel: x\r\n", nullptr, huge.c_str());
    EXPECT_EQ(report->Length(), CrashReport::kCapacity);
    EXPECT_EQ(report->FileLength(), CrashReport::kCapacity + 2);
    EXPECT_EQ(std::strlen(report->FileText()), report->FileLength());
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whatever was planted at the report's name, the report lands in a new file of its own and the
// planted thing's target keeps its contents.
TEST(CrashReportFile, ALinkAtTheReportsNameIsReplacedNeverFollowed) {
    namespace fs = std::filesystem;
    // One scratch folder per process, shared by every case below.
    const fs::path dir = fs::temp_directory_path() / ("orrin-crashfile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path report = dir / "crash.txt", target = dir / "precious";
    // Each case plants something at the report's path: an old, longer file (checking that the new
    // text is not followed by old bytes), a link, a dangling link, or a hard link that shares the
    // target's contents.
    const struct {
        const char* what;
        void (*plant)(const fs::path& report, const fs::path& target);
    } cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}},
        {"an old report", [](const fs::path& r, const fs::path&) { std::ofstream(r) << "an older, longer report"; }},
        {"a link to another file", [](const fs::path& r, const fs::path& t) { fs::create_symlink(t, r); }},
        {"a dangling link", [](const fs::path& r, const fs::path& t) { fs::create_symlink(t.string() + ".new", r); }},
        {"a hard link to another file", [](const fs::path& r, const fs::path& t) { fs::create_hard_link(t, r); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is rewritten for each case, so damage from an earlier case cannot hide behind
        // it.
        std::ofstream(target) << "keep me";
        c.plant(report, target);
        const std::string text = "the report";
        // CrashWriteFile takes a path, the bytes and their count, and returns true when it wrote
        // them.
        ASSERT_TRUE(platform::CrashWriteFile(report.c_str(), text.data(), text.size()));
        EXPECT_FALSE(fs::is_symlink(report));
        EXPECT_EQ(Slurp(report), text);
        EXPECT_EQ(Slurp(target), "keep me");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(target.string() + ".new"));
        // Removing the report leaves the next case starting from nothing. For the hard link, this
        // removes only the name and leaves the target in place.
        fs::remove(report);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace Kalder
