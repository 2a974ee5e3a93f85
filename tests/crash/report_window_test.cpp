// The words of the report window: where the report is, and a request to report it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "framework/CrashReportWindow.h"
#include "framework/Distribution.h"

namespace Kalder {
namespace {

// Sets HOME for one test and puts the old value back.
class HomeIs {
public:
    explicit HomeIs(const char* home) {
        if (const char* old = std::getenv("HOME")) old_ = old;
        setenv("HOME", home, 1);
    }
    ~HomeIs() {
        if (old_) setenv("HOME", old_->c_str(), 1);
        else unsetenv("HOME");
    }

private:
    std::optional<std::string> old_;
};

TEST(CrashApology, NamesTheReportFileAsThePlayerFindsIt) {
    struct Case {
        const char* home;
        const char* file;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ann", "/home/ann/.local/share/orrinsdor/crash.txt", " ~/.local/share/orrinsdor/crash.txt "},
        {"/home/ann/", "/home/ann/.local/share/orrinsdor/crash.txt", " ~/.local/share/orrinsdor/crash.txt "},
        // Only a whole folder name is the home folder.
        {"/home/an", "/home/ann/crash.txt", " /home/ann/crash.txt "},
        {"/", "/srv/games/crash.txt", " /srv/games/crash.txt "},
        {"", "/data/crash.txt", " /data/crash.txt "},
    };
    for (const Case& c : cases) {
        HomeIs home(c.home);
        const std::string text = CrashReportApology(c.file);
        EXPECT_NE(text.find(c.shown), std::string::npos) << c.home << ": " << text;
    }
}

TEST(CrashApology, AsksForAReportWithoutAnAddressTheBuildDoesNotHave) {
    HomeIs home("/home/ann");
    const std::string text = CrashReportApology("/home/ann/.local/share/orrinsdor/crash.txt");
    EXPECT_NE(text.find("Please report this problem"), std::string::npos) << text;
    if (Distribution::SupportContact().empty()) {
        EXPECT_EQ(text.find('@'), std::string::npos) << text;
        EXPECT_NE(text.find("where you got the game"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find(Distribution::SupportContact()), std::string::npos) << text;
    }
}

} // namespace
} // namespace Kalder
