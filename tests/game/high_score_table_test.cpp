// The high-score table on its own: places, suffixes, the check value, and the file read
// defensively and written through a temporary file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/HighScoreTable.h"
#include "platform/FileSizeLimit.h"
#include "platform/Files.h"
#include "platform/HostileFiles.h"

namespace fs = std::filesystem;

namespace Kalder {
namespace {

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a folder named after the process id, cleared before the test and removed after
// it.
class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orrin-hiscore-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "hiscores.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

TEST(HighScoreTable, PlacesAgainstTheDefaults) {
    HighScoreTable t;
    struct Case {
        int score, place;
    } cases[] = {{1001, 1}, {1000, 2}, {901, 2}, {900, 3}, {501, 5}, {500, 0}, {499, 0}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(t.PlaceOf(c.score), c.place) << c.score;
}

TEST(HighScoreTable, InsertShiftsTheLowerEntriesAndDropsTheLast) {
    HighScoreTable t;
    // Mara takes index 2, Orla and Lunde move down one place, and the former last entry drops off.
    EXPECT_EQ(t.Insert("Mara", 900), 3); // an equal score stays below the entry already there
    EXPECT_EQ(t.entries[1].name, "Bettina");
    EXPECT_EQ(t.entries[2].name, "Mara");
    EXPECT_EQ(t.entries[3].name, "Orla");
    EXPECT_EQ(t.entries[4].name, "Lunde");
    EXPECT_EQ(t.Insert("", 5000), 0) << "an empty name records nothing";
    EXPECT_EQ(t.Insert("Low", 500), 0);
    // The failed inserts above left the top entry unchanged.
    EXPECT_EQ(t.entries[0].name, "Rosalind");
}

TEST(HighScoreTable, OrdinalSuffixes) {
    struct Case {
        int place;
        const char* suffix;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {5, "th"}, {11, "th"}, {12, "th"},
                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {111, "th"}, {101, "st"}};
    // 11, 12, 13 and 111 take "th". Other places take the suffix of their last digit, as 21 and
    // 101 do.
    for (const auto& c : cases) EXPECT_STREQ(OrdinalSuffix(c.place), c.suffix) << c.place;
}

TEST(HighScoreTable, CheckTakesNameBytesAsSigned) {
    EXPECT_EQ(HighScoreTable::Check(1000, "Ab"), 7019548);
    // The two values differ because the byte 0xe9 enters the check as a negative signed char.
    EXPECT_EQ(HighScoreTable::Check(1000, "Ab\xe9"), -7019931);
}

TEST(HighScoreTable, RecordLayoutIsLengthNameScoreCheck) {
    HighScoreTable t;
    const std::string bytes = t.Serialize();
    ASSERT_GE(bytes.size(), 20u);
    // Each record is a 2-byte little-endian name length, the name, a 4-byte little-endian score
    // and a 4-byte check, so it takes 10 bytes plus the name. For example, 1000 is 0x3e8, stored
    // as e8 03 00 00.
    EXPECT_EQ(bytes.substr(0, 10), std::string("\x08\x00Rosalind", 10));
    EXPECT_EQ(bytes.substr(10, 4), std::string("\xe8\x03\x00\x00", 4));
    size_t total = 0;
    for (const auto& e : t.entries) total += 10 + e.name.size();
    EXPECT_EQ(bytes.size(), total);
}

TEST(HighScoreTable, AlteredScoreCountsModulo256) {
    HighScoreTable t;
    t.entries[0] = {"Kit", 70000};
    t.entries[1] = {"Neg", -1000};
    std::string bytes = t.Serialize();
    HighScoreTable clean;
    int tampered = -1;
    EXPECT_EQ(clean.Parse(bytes, &tampered), HighScoreTable::ReadStatus::Ok);
    EXPECT_EQ(tampered, 0);
    EXPECT_EQ(clean.entries[0].score, 70000);

    // The first record's score starts after the 2-byte length and "Kit", at offset 5.
    bytes[2 + 3] = char(0x71); // the low byte of 70000: now 70001
    // The first record ends after 2 + 3 + 8 = 13 bytes, which is where the second one starts.
    const size_t second = 2 + 3 + 8;
    bytes[second + 2 + 3] ^= 0x01; // -1000 becomes -999
    HighScoreTable edited;
    EXPECT_EQ(edited.Parse(bytes, &tampered), HighScoreTable::ReadStatus::Ok);
    // Two records now fail their check.
    EXPECT_EQ(tampered, 2);
    EXPECT_EQ(edited.entries[0].name, "Kit");
    // A record that fails its check keeps only the score modulo 256. For example, 70001 = 273 ×
    // 256 + 113, and -999 % 256 is -231 in C++.
    EXPECT_EQ(edited.entries[0].score, 113);
    EXPECT_EQ(edited.entries[1].score, -231) << "the remainder keeps the score's sign";
}

TEST(HighScoreTable, DamagedRecordsLeaveTheRestAtTheirDefaults) {
    HighScoreTable written;
    written.entries[0] = {"First", 3000};
    written.entries[1] = {"Second", 2000};
    const std::string bytes = written.Serialize();
    // The first record spans 2 + 5 + 8 = 15 bytes.
    const size_t firstEnd = 2 + 5 + 8;

    struct Case {
        const char* what;
        std::string bytes;
        // The number of leading entries read before the damage. Every entry after them keeps its
        // default.
        int keptEntries;
    } cases[] = {
        {"empty file", "", 0},
        {"cut inside the length", bytes.substr(0, firstEnd + 1), 1},
        {"cut inside the second name", bytes.substr(0, firstEnd + 4), 1},
        {"cut inside the check", bytes.substr(0, bytes.size() - 1), 4},
        {"name length 256", std::string("\x00\x01", 2) + std::string(300, 'a'), 0},
        {"name length 65535", bytes.substr(0, firstEnd) + std::string("\xff\xff", 2) + std::string(70000, 'b'), 1},
    };
    for (const auto& c : cases) {
        HighScoreTable t;
        // Any damage gives the Damaged status, even when some records were read.
        EXPECT_EQ(t.Parse(c.bytes), HighScoreTable::ReadStatus::Damaged) << c.what;
        HighScoreTable defaults;
        for (int i = 0; i < HighScoreTable::kEntries; ++i) {
            const auto& expected = i < c.keptEntries ? written.entries[size_t(i)] : defaults.entries[size_t(i)];
            EXPECT_EQ(t.entries[size_t(i)].name, expected.name) << c.what << " entry " << i;
            EXPECT_EQ(t.entries[size_t(i)].score, expected.score) << c.what << " entry " << i;
        }
    }
}

TEST_F(HighScoreFile, LongNameIsStoredAndReadBackWhole) {
    const std::string name(120, 'N');
    HighScoreTable t;
    // A 121-byte name, including the byte 0xe9, must survive the round trip and still take 1st
    // place.
    ASSERT_EQ(t.Insert(name + "\xe9", 1500), 1);
    ASSERT_TRUE(t.Write(file));
    HighScoreTable back;
    EXPECT_EQ(back.Read(file), HighScoreTable::ReadStatus::Ok);
    EXPECT_EQ(back.entries[0].name, name + "\xe9");
    EXPECT_EQ(back.entries[0].score, 1500);
    EXPECT_FALSE(fs::exists(platform::TemporaryNameOf(file))) << "the temporary file is renamed into place";
}

TEST_F(HighScoreFile, MissingFileGivesTheDefaults) {
    HighScoreTable t;
    // A missing file resets even entries changed beforehand.
    t.entries[0].score = 1;
    EXPECT_EQ(t.Read(file), HighScoreTable::ReadStatus::Missing);
    EXPECT_EQ(t.entries[0].name, "Rosalind");
    EXPECT_EQ(t.entries[0].score, 1000);
}

TEST_F(HighScoreFile, CorruptFileIsReportedAndRepairedByTheNextWrite) {
    // The record claims a 5-byte name, but only 2 bytes follow.
    const std::string damaged("\x05\x00" "Ab", 4);
    std::ofstream(file, std::ios::binary) << damaged;
    HighScoreTable t;
    std::string problem;
    EXPECT_EQ(t.Read(file, &problem), HighScoreTable::ReadStatus::Damaged);
    EXPECT_NE(problem.find("damaged"), std::string::npos) << problem;
    EXPECT_EQ(t.entries[0].name, "Rosalind");
    // A copy is kept before the repair replaces it, as for a damaged saved game.
    EXPECT_NE(problem.find(file + ".bad"), std::string::npos) << problem;
    // The copy holds exactly the damaged bytes.
    EXPECT_EQ(Slurp(file + ".bad"), damaged);
    ASSERT_TRUE(t.Write(file));
    HighScoreTable again;
    EXPECT_EQ(again.Read(file, &problem), HighScoreTable::ReadStatus::Ok);
    // A good read leaves the problem text empty.
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(HighScoreFile, OnlyARegularFileOfATablesSizeIsRead) {
    for (const auto& hostile : test::HostileFiles()) {
        SCOPED_TRACE(hostile.what);
        // Each hostile file is made around the table's byte limit. Every one must be refused with
        // "could not be read" while the defaults stay in place.
        ASSERT_TRUE(hostile.make(file, HighScoreTable::kMaxFileBytes));
        HighScoreTable t;
        std::string problem;
        EXPECT_EQ(t.Read(file, &problem), HighScoreTable::ReadStatus::Damaged);
        EXPECT_NE(problem.find("could not be read"), std::string::npos) << problem;
        EXPECT_EQ(t.entries[0].name, "Rosalind");
        // Removing whatever kind of entry the case made leaves the path empty for the next case.
        fs::remove_all(file);
    }
}

TEST_F(HighScoreFile, FailedWriteKeepsTheOldTableAndSaysWhy) {
    HighScoreTable old;
    old.Insert("Kept", 5000);
    ASSERT_TRUE(old.Write(file));
    const std::string before = Slurp(file);
    // The disk fills up halfway through the new table.
    HighScoreTable next;
    std::string problem;
    {
        // The size limit holds only inside this block, so the writes before and after it are not
        // affected.
        test::FileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(next.Write(file, &problem));
    }
    // The message names the file that could not be written.
    EXPECT_NE(problem.find(file), std::string::npos) << problem;
    EXPECT_EQ(Slurp(file), before);
    // The failed write leaves no temporary file behind.
    EXPECT_FALSE(fs::exists(platform::TemporaryNameOf(file)));
}

} // namespace
} // namespace Kalder
