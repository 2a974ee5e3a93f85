/*
 * Ties a run's demo playback, demo recording, screenshots and frame log to the update loop. Open
 * loads the replay and opens the output files; each update the caller takes due events with
 * TakeDue, records delivered ones, then calls AfterUpdate; MissingScreenshots at the end counts
 * what was never written. Playback and screenshots each keep an index into a sorted vector that
 * only moves forward, so updates are expected in non-decreasing order.
 */
#include "framework/DemoSession.h"

#include <algorithm>

#include "framework/WidgetManager.h"
#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"
#include "platform/System.h"

namespace Kalder {

DemoSession::~DemoSession() { Close(); }

bool DemoSession::Open(const AppOptions& options, std::string& error) {
    bool ok = true;
    if (!options.demoPlay.empty()) {
        replaying_ = true;
        ok = ReadDemoFile(options.demoPlay, demo_, error);
    }
    if (!options.demoRecord.empty() && !recorder_.Open(options.demoRecord))
        platform::DebugOutput("cannot write the demo file " + options.demoRecord + "\n");
    screenshots_ = options.screenshots;
    // Sorting by update, then file name, lets TakeScreenshots stop at the first request beyond the
    // current update.
    std::sort(screenshots_.begin(), screenshots_.end());
    if (!options.frameLog.empty()) {
        frameLog_ = std::fopen(options.frameLog.c_str(), "w");
        if (!frameLog_) platform::DebugOutput("cannot write the frame log " + options.frameLog + "\n");
    }
    return ok;
}

void DemoSession::TakeDue(int64_t update, std::vector<platform::Event>& out) {
    while (demoNext_ < demo_.size() && demo_[demoNext_].update <= update) out.push_back(demo_[demoNext_++].event);
}

int64_t DemoSession::NextEventUpdate() const { return demoNext_ < demo_.size() ? demo_[demoNext_].update : -1; }

void DemoSession::Record(int64_t update, const platform::Event& e) { recorder_.Record(update, e); }

void DemoSession::AfterUpdate(int64_t update, WidgetManager& widgets) {
    TakeScreenshots(update, widgets);
    LogFrame(update, widgets);
}

void DemoSession::TakeScreenshots(int64_t update, WidgetManager& widgets) {
    // The screen is drawn only when a shot is due, and all shots due at one update share that
    // drawing.
    if (nextScreenshot_ >= screenshots_.size() || screenshots_[nextScreenshot_].first > update) return;
    widgets.DrawScreen();
    while (nextScreenshot_ < screenshots_.size() && screenshots_[nextScreenshot_].first <= update) {
        const std::string& file = screenshots_[nextScreenshot_++].second;
        // Only a MemoryImage screen can be saved; otherwise each due shot counts as failed.
        auto* screen = dynamic_cast<MemoryImage*>(widgets.screenImage);
        if (!screen || !WritePng(*screen, file)) {
            platform::DebugOutput("cannot write the screenshot " + file + "\n");
            ++failedScreenshots_;
        }
    }
}

int DemoSession::MissingScreenshots() {
    int missing = failedScreenshots_;
    failedScreenshots_ = 0;
    // Each unreached request is reported, counted and passed, so a second call reports none of
    // them again.
    for (; nextScreenshot_ < screenshots_.size(); ++nextScreenshot_, ++missing)
        platform::DebugOutput("no screenshot " + screenshots_[nextScreenshot_].second +
                              ": the run ended before update " + std::to_string(screenshots_[nextScreenshot_].first) +
                              "\n");
    return missing;
}

// A hash of every update's screen, so two builds can be compared frame by frame.
void DemoSession::LogFrame(int64_t update, WidgetManager& widgets) {
    if (!frameLog_) return;
    widgets.DrawScreen();
    auto* screen = dynamic_cast<MemoryImage*>(widgets.screenImage);
    // No line is written when the screen is not a MemoryImage.
    if (!screen) return;
    const uint32_t* pixels = screen->GetBits();
    uint64_t hash = 1469598103934665603ull;
    // Xors in each 32-bit pixel in row order, then multiplies, so nearly any changed or reordered
    // pixel changes the hash.
    for (size_t i = 0, n = size_t(screen->GetWidth()) * size_t(screen->GetHeight()); i < n; ++i) {
        hash ^= pixels[i];
        hash *= 1099511628211ull;
    }
    // Each line is the update number and the hash as 16 hex digits.
    std::fprintf(frameLog_, "%lld %016llx\n", (long long)update, (unsigned long long)hash);
}

void DemoSession::Close() {
    recorder_.Close();
    if (frameLog_) std::fclose(frameLog_);
    frameLog_ = nullptr;
}

} // namespace Kalder
