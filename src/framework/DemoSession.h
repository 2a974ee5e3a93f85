#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "framework/AppOptions.h"
#include "framework/Demo.h"
#include "platform/Event.h"

namespace Kalder {

class WidgetManager;

// What a run plays back and writes down for the command line: the demo it replays (its events
// handed out at the update they were recorded at), the demo it records (every event as it is
// delivered), the screenshots after given updates and the frame log (a hash of every update's
// screen). Paths are taken as given; the application makes them absolute first.
class DemoSession {
public:
    DemoSession() = default;
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Reads the demo to play and opens the files to write. False, with the reason, only when the
    // demo cannot be played; a file that cannot be written is reported and skipped.
    bool Open(const AppOptions& options, std::string& error);
    // While a demo plays, the player's own input is ignored.
    bool Replaying() const { return replaying_; }
    // Appends the demo's events due at `update`.
    void TakeDue(int64_t update, std::vector<platform::Event>& out);
    // The update after which the demo's next event falls due; -1 when none is left.
    int64_t NextEventUpdate() const;
    void Record(int64_t update, const platform::Event& e);
    // After update `update`: the screenshots due and the frame log's line.
    void AfterUpdate(int64_t update, WidgetManager& widgets);
    void Close();
    // The screenshots asked for that were not written: the files that could not be written and
    // those of updates the run never reached. Each is reported once, as the run ends.
    int MissingScreenshots();

private:
    void TakeScreenshots(int64_t update, WidgetManager& widgets);
    void LogFrame(int64_t update, WidgetManager& widgets);

    bool replaying_ = false;
    std::vector<DemoEvent> demo_;
    size_t demoNext_ = 0;
    DemoRecorder recorder_;
    std::vector<std::pair<int64_t, std::string>> screenshots_; // by update
    size_t nextScreenshot_ = 0;
    int failedScreenshots_ = 0;
    std::FILE* frameLog_ = nullptr;
};

} // namespace Kalder
