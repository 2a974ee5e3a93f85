/*
 * Tests the settings store, which reads, edits and writes a key=value text file. Each test gets
 * its own temporary folder, writes raw bytes to the file, then calls Load, the getters and
 * setters, and Save. The tests check that numbers are parsed strictly, that unknown, damaged and
 * comment lines survive a rewrite, that line endings are normalised, and that hostile or oversized
 * files are refused with a message. They also check that the path is derived from XDG_CONFIG_HOME,
 * or from HOME when that is unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/HostileFiles.h"
#include "platform/SettingsStore.h"

using Kalder::platform::SettingsStore;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs from sharing a folder, and anything left
    // from an earlier crash is removed first.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orrin-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode writes carriage returns exactly as given, so the tests control the raw bytes.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
    std::string path;
};

// A missing file makes Load return false without any values, and Save must create the two missing
// parent folders.
TEST_F(SettingsStoreTest, MissingFileLoadsNothingAndSaveCreatesFolders) {
    SettingsStore store((dir / "a" / "b" / "settings.ini").string());
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(store.GetDword("MusicVolume").has_value());
    store.SetDword("MusicVolume", 85);
    ASSERT_TRUE(store.Save());
    SettingsStore again(store.Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetDword("MusicVolume"), 85u);
}

// 4294967295 is the largest 32-bit value and is kept, while 4294967296 overflows. A sign, trailing
// letters or an empty value each leave the key absent, and a leading zero still reads as decimal
// 7.
TEST_F(SettingsStoreTest, NumbersMustBeDecimalAndFit32Bits) {
    Write("A=40\nB=4294967295\nC=4294967296\nD=-1\nE=12x\nF=\nG=007\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetDword("A"), 40u);
    EXPECT_EQ(store.GetDword("B"), 4294967295u);
    for (const char* absent : {"C", "D", "E", "F"}) EXPECT_FALSE(store.GetDword(absent).has_value()) << absent;
    EXPECT_EQ(store.GetDword("G"), 7u);
}

// CRLF becomes LF, while the comment and the garbage line stay in place. Muted changes where it
// stands, the new key is appended last with its newline removed, and no .tmp file is left behind.
TEST_F(SettingsStoreTest, RewriteKeepsUnknownAndDamagedLinesAndReplacesValuesInPlace) {
    Write("# mine\r\nMuted=5\r\ngarbage line\r\nOther=hello\r\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    store.SetDword("Muted", 1);
    store.SetString("Name", "a\nb");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(), "# mine\nMuted=1\ngarbage line\nOther=hello\nName=ab\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// Runs of carriage returns before the newline are dropped. A second Load and Save must give the
// same bytes, so the file stops changing after one rewrite.
TEST_F(SettingsStoreTest, StrayCarriageReturnsAreReadOnceAndTheFileStaysPut) {
    Write("Name=Noah\r\r\r\n# note\r\r\nMuted=1\r\r\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetString("Name"), "Noah");
    EXPECT_EQ(store.GetDword("Muted"), 1u);
    ASSERT_TRUE(store.Save());
    const std::string once = Read();
    EXPECT_EQ(once, "Name=Noah\n# note\nMuted=1\n");
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(), once);
}

TEST_F(SettingsStoreTest, BinaryGarbageGivesDefaultsWithoutCrashing) {
    std::string junk;
    // Fills 4096 bytes with a repeating pattern that includes zero and control bytes.
    for (int i = 0; i < 4096; ++i) junk += char((i * 37) & 0xFF);
    Write(junk);
    SettingsStore store(path);
    EXPECT_TRUE(store.Load());
    EXPECT_FALSE(store.GetDword("MusicVolume").has_value());
}

// Every hostile file kind is built relative to kMaxBytes. Load must refuse it and print the path
// and "using defaults", and remove_all clears the entry even when it is a folder.
TEST_F(SettingsStoreTest, OnlyARegularFileOfASettingsFilesSizeIsRead) {
    for (const auto& hostile : Kalder::test::HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(hostile.make(path, SettingsStore::kMaxBytes));
        SettingsStore store(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.Load());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find("using defaults"), std::string::npos) << said;
        EXPECT_FALSE(store.GetDword("MusicVolume").has_value());
        fs::remove_all(path);
    }
}

// A backslash in the key becomes a path separator. XDG_CONFIG_HOME is used first, and once it is
// unset, HOME/.config is used instead.
TEST_F(SettingsStoreTest, PathFollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdgtest", 1);
    EXPECT_EQ(SettingsStore::PathForKey("Tallow\\VidiraRev"), "/tmp/xdgtest/Tallow/VidiraRev/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsStore::PathForKey("Tallow\\VidiraRev"), "/home/p/.config/Tallow/VidiraRev/settings.ini");
}
