#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace Kalder {

// One recorded input event and the fixed update at which it is delivered.
struct DemoEvent {
    int64_t update = 0;
    platform::Event event;
};

// Demo files are plain text a person can write: one event per line, `<update> <event> <arguments>`,
// with the events move X Y, down X Y CLICKS, up X Y CLICKS, keydown CODE, keyup CODE, char CODE,
// pad BUTTON 0|1, axis AXIS VALUE, focus 0|1, minimize 0|1 and close. `#` starts a comment.
std::string FormatDemoEvent(const DemoEvent& e);
// Parses one line; false for a line that holds no event (blank or comment) or a bad one, with the
// reason in `error` for a bad one.
bool ParseDemoLine(const std::string& line, DemoEvent& out, std::string& error);
// A demo file of more than this is refused: hours of play with the mouse moving all the time
// stay far below it.
constexpr size_t kMaxDemoFileBytes = size_t(64) << 20;
// Reads a whole demo; false with "file:line: reason" on the first bad line, or "file: reason" for a
// file that cannot be read (missing, a folder, a pipe or device, over the limit).
bool ReadDemoFile(const std::string& path, std::vector<DemoEvent>& out, std::string& error);

// Appends events to a demo file as they are delivered.
class DemoRecorder {
public:
    ~DemoRecorder();
    bool Open(const std::string& path);
    void Record(int64_t update, const platform::Event& e);
    void Close();

private:
    std::FILE* file_ = nullptr;
};

} // namespace Kalder
