/*
 * Tests how KalderApp loads and saves its settings file under XDG_CONFIG_HOME, which is pointed at
 * a fresh temporary folder for each process. It also checks the process-wide random source against
 * its linear congruential formula. The fixture sets the environment and the file path before each
 * test. Each test then builds its app, loads, checks the values, saves and compares the file text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/KalderApp.h"
#include "framework/Random.h"

using namespace Kalder;
namespace fs = std::filesystem;

namespace {

struct SettingsApp : KalderApp {
    SettingsApp() { SetProduct("Product", "KalderApp", "Tallow\\VidiraRev"); }
};

struct AppSettingsTest : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orrin-appsettings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        // The path expects the backslash-separated parts of SetProduct's third argument to become
        // nested folders under the config home.
        file = dir / "Tallow" / "VidiraRev" / "settings.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Read() {
        std::ifstream in(file);
        // The extra parentheses make this a variable rather than a function declaration.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir, file;
};

} // namespace

TEST_F(AppSettingsTest, FirstRunUsesDefaultsAndCreatesTheFileAtExit) {
    {
        SettingsApp app;
        app.LoadSettings();
        EXPECT_TRUE(app.Windowed());
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.85);
        EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.85);
        EXPECT_FALSE(app.IsMuted());
        EXPECT_FALSE(app.Input().CustomCursors());
        app.SaveSettings();
    }
    // Volumes are written as whole percentages (0.85 → 85) and flags as 0 or 1, in this fixed key
    // order.
    EXPECT_EQ(Read(), "MusicVolume=85\nSfxVolume=85\nMuted=0\nScreenMode=0\nCustomCursors=0\n");
}

TEST_F(AppSettingsTest, StoredValuesConvertBothWays) {
    // Any nonzero flag reads as true and is written back as 1. The unknown GameValue key survives
    // the save, after the known keys.
    Write("MusicVolume=40\nSfxVolume=100\nMuted=5\nScreenMode=1\nCustomCursors=7\nGameValue=3\n");
    SettingsApp app;
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 1.0);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_FALSE(app.Windowed());
    EXPECT_TRUE(app.Input().CustomCursors());
    app.SaveSettings();
    EXPECT_EQ(Read(), "MusicVolume=40\nSfxVolume=100\nMuted=1\nScreenMode=1\nCustomCursors=1\nGameValue=3\n");
}

// Volumes are percentages whatever the file says, and go back as percentages.
TEST_F(AppSettingsTest, VolumesOutOfRangeAreClampedBothWays) {
    const struct {
        const char* stored;
        double volume;
        const char* written;
    } cases[] = {
        {"4294967295", 1.0, "100"},
        {"2147483648", 1.0, "100"},
        {"101", 1.0, "100"},
        {"100", 1.0, "100"},
        {"0", 0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Write(std::string("MusicVolume=") + c.stored + "\nSfxVolume=" + c.stored + "\n");
        SettingsApp app;
        app.LoadSettings();
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), c.volume);
        EXPECT_DOUBLE_EQ(app.GetSfxVolume(), c.volume);
        app.SaveSettings();
        const std::string text = Read();
        EXPECT_NE(text.find(std::string("MusicVolume=") + c.written + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("SfxVolume=") + c.written + "\n"), std::string::npos) << text;
    }
}

TEST_F(AppSettingsTest, ACorruptFileLeavesTheDefaults) {
    // Values that don't parse or are out of range leave the defaults in place.
    Write("MusicVolume=loud\n\x01\x02garbage\nScreenMode=-4\n");
    SettingsApp app;
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.85);
    EXPECT_TRUE(app.Windowed());
}

TEST_F(AppSettingsTest, NoKeyReadsAndWritesNothing) {
    // A plain KalderApp has no product set, so saving creates no file.
    KalderApp app;
    app.SaveSettings();
    EXPECT_FALSE(fs::exists(file));
}

TEST(ProcessRandom, IsTheClassicLinearCongruentialSource) {
    // Seed 1 gives the state 1 × 214013 + 2531011 = 2745024 after one step, and 2745024 >> 16 =
    // 41, the first output.
    ProcessRandom::Seed(1);
    // state = state * 214013 + 2531011; output = (state >> 16) & 0x7FFF
    EXPECT_EQ(ProcessRandom::Next(), 41);
    EXPECT_EQ(ProcessRandom::Next(), 18467);
    EXPECT_EQ(ProcessRandom::Next(), 6334);
    ProcessRandom::Seed(0xFFFFFFFFu);
    // The product wraps modulo 2^32 in uint32_t, just as the generator's state does.
    uint32_t state = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(Random(1000), int((state >> 16) & 0x7FFF) % 1000);
}
