// Web links and the update check of the application shell.
#include <gtest/gtest.h>

#include "framework/KalderApp.h"

namespace Kalder {
namespace {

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
    EXPECT_FALSE(app.OpenWebPage("https://example.org/", true));
    EXPECT_EQ(app.failed, 1);
    EXPECT_FALSE(app.Closing()); // a refused page never closes the game
}

TEST(UpdateCheck, IsMadeWithTheApplicationAndShutDownWithIt) {
    LinkApp app;
    ASSERT_NE(app.GetUpdateCheck(), nullptr);
    EXPECT_FALSE(app.GetUpdateCheck()->Pending());
    EXPECT_FALSE(app.GetUpdateCheck()->IsShutDown());
    app.Shutdown();
    EXPECT_TRUE(app.GetUpdateCheck()->IsShutDown());
}

} // namespace
} // namespace Kalder
