// Reading and replacing whole files, and every way the disk can refuse.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/FileSizeLimit.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace Kalder::platform {
namespace {

// Each test gets its own folder under the system temporary folder, named by process id and test
// name, so parallel or repeated runs never share files. SetUp clears whatever an earlier
// interrupted run left there before creating the folder afresh.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orrin-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = (dir / "saved.dat").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only test takes write permission away from the folder, and remove_all could not
        // delete its entries without it, so owner permission is given back first. The error_code
        // overloads keep teardown from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads raw bytes until the end of the file, NULs included. A file that cannot be opened
        // gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder: a failed write leaves nothing of its own behind.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir;
    std::string target;
};

TEST_F(FilesTest, ReadsWholeRegularFilesAndRefusesTheRest) {
    Put(dir / "ten", "0123456789");
    Put(dir / "empty", "");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // An empty problem word matches any reason, because find of an empty string returns 0. The
    // loop also checks that a reason is given exactly when the status is Failed, so Missing and Ok
    // carry none.
    const struct {
        const char* name;
        size_t limit;
        FileRead::Status status;
        const char* contents;
        const char* problem; // a word of the reason
    } cases[] = {
        {"ten", 10, FileRead::Status::Ok, "0123456789", ""},
        {"ten", 9, FileRead::Status::Failed, "", "more than the 9"},
        {"empty", 0, FileRead::Status::Ok, "", ""},
        {"missing", 100, FileRead::Status::Missing, "", ""},
        {"folder", 100, FileRead::Status::Failed, "", "folder"},
        // Opened without blocking: a pipe with no writer would otherwise hang the reader.
        {"pipe", 100, FileRead::Status::Failed, "", "not a regular file"},
    };
    for (const auto& c : cases) {
        const FileRead r = ReadFile((dir / c.name).string(), c.limit);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.Text(), c.contents) << c.name;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.name << ": " << r.problem;
        EXPECT_EQ(r.problem.empty(), c.status != FileRead::Status::Failed) << c.name;
    }
}

TEST_F(FilesTest, WritesAndReplacesLeavingOnlyTheTarget) {
    // The length is given explicitly because the literal holds a NUL and would otherwise end at
    // it. The CR, LF and 0xFF bytes must come back unchanged.
    std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(WriteFileAtomically(target, binary));
    EXPECT_EQ(Get(target), binary);
    std::string problem = "untouched";
    // On success the problem string is left as the caller set it.
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<uint8_t>{'n', 'e', 'w'}, &problem));
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(problem, "untouched");
    ASSERT_TRUE(WriteFileAtomically(target, std::string()));
    EXPECT_EQ(Get(target), "");
    // After three replacements only the target is left, with no temporary file beside it.
    EXPECT_EQ(Names(), std::set<std::string>{"saved.dat"});
}

TEST_F(FilesTest, AFullDiskKeepsTheOldFileAndRemovesTheTemporary) {
    Put(target, "old contents");
    std::string problem;
    bool written = true;
    {
        // A 1024-byte limit against a 64 KiB write makes the write fail with EFBIG. The assertion
        // guards against a limit that was never set, since the test would then prove nothing. The
        // scope ends before the checks, so reading back runs with the old limit restored.
        test::FileSizeLimit full(1024);
        ASSERT_TRUE(full.Active());
        written = WriteFileAtomically(target, std::string(64 * 1024, 'x'), &problem);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(problem.find(std::strerror(EFBIG)), std::string::npos) << problem;
    EXPECT_EQ(Get(target), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"saved.dat"});
}

// Root ignores the permission bits, so it gets a read-only bind mount of the folder in a mount
// namespace of a child process of its own; anyone else a folder without write permission.
TEST_F(FilesTest, AReadOnlyFolderKeepsTheOldFileAndSaysWhy) {
    Put(target, "old contents");
    // Without root, an r-x folder makes creating any new name in it fail with EACCES. Permission
    // is given back before the target is read and the folder listed.
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        std::string problem;
        EXPECT_FALSE(WriteFileAtomically(target, "new", &problem));
        EXPECT_NE(problem.find(std::strerror(EACCES)), std::string::npos) << problem;
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(Get(target), "old contents");
        EXPECT_EQ(Names(), std::set<std::string>{"saved.dat"});
        return;
    }
    // The report lies beside the folder, not inside it, because the child sees the folder as
    // read-only. The child can only pass its outcome back through this file.
    const std::string report = (dir.parent_path() / (dir.filename().string() + ".report")).string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ofstream out(report);
        // In its own mount namespace the child makes every mount private, so nothing it does
        // reaches the parent. It then bind-mounts the folder onto itself and remounts that bind
        // read-only. Any failed step is written with a "setup: " prefix.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            out << "setup: " << std::strerror(errno);
            // _exit runs no destructors, so the stream must be closed here or its text would never
            // reach the file.
            out.close();
            ::_exit(0);
        }
        std::string problem;
        const bool written = WriteFileAtomically(target, "new", &problem);
        out << (written ? "written" : "refused: " + problem);
        out.close();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string outcome = Get(report);
    fs::remove(report);
    // rfind with position 0 tests for a prefix, and substr(7) drops the seven characters of
    // "setup: ".
    if (outcome.rfind("setup: ", 0) == 0)
        GTEST_SKIP() << "no read-only folder can be made here (root ignores permissions, and a read-only bind "
                        "mount was refused: "
                     << outcome.substr(7) << ")";
    EXPECT_EQ(outcome.rfind("refused: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find(std::strerror(EROFS)), std::string::npos) << outcome;
    EXPECT_EQ(Get(target), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"saved.dat"});
}

TEST_F(FilesTest, AFolderWhereTheFileShouldBeStaysAsItWas) {
    // The target name is taken by a non-empty folder. The write must fail without removing the
    // folder or its contents, and without leaving a temporary file.
    fs::create_directory(target);
    Put(fs::path(target) / "inside", "kept");
    std::string problem;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Get(fs::path(target) / "inside"), "kept");
    EXPECT_EQ(Names(), std::set<std::string>{"saved.dat"});
}

TEST_F(FilesTest, AMissingFolderIsReported) {
    std::string problem;
    EXPECT_FALSE(WriteFileAtomically((dir / "gone" / "saved.dat").string(), "new", &problem));
    EXPECT_NE(problem.find(std::strerror(ENOENT)), std::string::npos) << problem;
}

// Whatever stands at the temporary name, a link to someone's file above all, is neither written
// through nor removed: the writer takes another name.
TEST_F(FilesTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
    Put(dir / "victim", "victim's own");
    // Names below shows the temporary name is the target plus ".tmp". Each case first removes the
    // previous link and plants a new one there. The write must succeed anyway: the link keeps its
    // target, the victim keeps its contents, nothing is created through the dangling link, and no
    // second temporary name is left behind.
    const std::string temp = TemporaryNameOf(target);
    const struct {
        const char* what;
        fs::path pointsTo;
    } cases[] = {
        {"a link to a file", dir / "victim"},
        {"a dangling link", dir / "created-through-the-link"},
    };
    for (const auto& c : cases) {
        fs::remove(temp);
        fs::create_symlink(c.pointsTo, temp);
        ASSERT_TRUE(WriteFileAtomically(target, c.what)) << c.what;
        EXPECT_EQ(Get(target), c.what);
        EXPECT_TRUE(fs::is_symlink(temp)) << c.what;
        EXPECT_EQ(fs::read_symlink(temp), c.pointsTo) << c.what;
        EXPECT_EQ(Get(dir / "victim"), "victim's own") << c.what;
        EXPECT_FALSE(fs::exists(dir / "created-through-the-link")) << c.what;
        EXPECT_EQ(Names(), (std::set<std::string>{"saved.dat", "saved.dat.tmp", "victim"})) << c.what;
    }
}

} // namespace
} // namespace Kalder::platform
