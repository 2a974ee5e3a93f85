// Web links and the update check of the application shell.
#include <gtest/gtest.h>

#include "framework/FileUrl.h"
#include "framework/KalderApp.h"

namespace Kalder {
namespace {

// Counts each reported failure, then still runs the base handling so the app behaves as it would
// without the count.
class LinkApp : public KalderApp {
public:
    void WebPageFailed() override {
        ++failed;
        KalderApp::WebPageFailed();
    }
    int failed = 0;
};

TEST(WebLinks, AHeadlessRunOpensNoBrowserAndReportsTheFailure) {
    LinkApp app;
    AppOptions options;
    options.headless = true;
    app.SetOptions(options);
    // In a headless run the open fails, and the failure goes through WebPageFailed exactly once.
    EXPECT_FALSE(app.OpenWebPage("https://example.org/", true));
    EXPECT_EQ(app.failed, 1);
    EXPECT_FALSE(app.Closing()); // a refused page never closes the game
}

TEST(WebLinks, FileAddressesEncodeWhatABrowserWouldMisread) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/usr/share/games/orrinsdor/manual.html", "file:///usr/share/games/orrinsdor/manual.html"},
        {"/home/ann/My Games/build/game/manual.html", "file:///home/ann/My%20Games/build/game/manual.html"},
        {"/tmp/a#b?c%d/manual.html", "file:///tmp/a%23b%3Fc%25d/manual.html"},
        {"/home/zo\xc3\xab/manual.html", "file:///home/zo%C3%AB/manual.html"},
    };
    // Slashes stay as they are. Space, '#', '?' and '%' are percent-encoded, and so is each byte
    // of a non-ASCII character, in upper-case hex: the two bytes of "\xc3\xab" become %C3%AB.
    for (const auto& c : cases) EXPECT_EQ(FileUrl(c.path), c.url) << c.path;
}

TEST(UpdateCheck, IsMadeWithTheApplicationAndShutDownWithIt) {
    LinkApp app;
    // The update check exists from construction. It starts neither pending nor shut down, and
    // Shutdown on the app shuts it down.
    ASSERT_NE(app.GetUpdateCheck(), nullptr);
    EXPECT_FALSE(app.GetUpdateCheck()->Pending());
    EXPECT_FALSE(app.GetUpdateCheck()->IsShutDown());
    app.Shutdown();
    EXPECT_TRUE(app.GetUpdateCheck()->IsShutDown());
}

} // namespace
} // namespace Kalder
