/*
 * Converts demo events to and from their one-line text form, reads a whole file into an ordered
 * event list, and appends lines through DemoRecorder. FormatDemoEvent writes the same keywords and
 * field order that ParseDemoLine reads, so the two must change together. ReadDemoFile runs
 * ParseDemoLine over each line, skips blank and comment lines, and requires update numbers that
 * never decrease.
 */
#include "framework/Demo.h"

#include <sstream>

#include "platform/Files.h"

namespace Kalder {

using platform::Event;
using platform::EventType;

std::string FormatDemoEvent(const DemoEvent& d) {
    const Event& e = d.event;
    std::ostringstream s;
    // The update number comes first, then the keyword and its fields, each separated by one space.
    s << d.update << ' ';
    switch (e.type) {
    case EventType::MouseMove: s << "move " << e.x << ' ' << e.y; break;
    case EventType::MouseDown: s << "down " << e.x << ' ' << e.y << ' ' << e.clicks; break;
    case EventType::MouseUp: s << "up " << e.x << ' ' << e.y << ' ' << e.clicks; break;
    case EventType::KeyDown: s << "keydown " << e.code; break;
    case EventType::KeyUp: s << "keyup " << e.code; break;
    case EventType::Char: s << "char " << e.code; break;
    case EventType::Focus: s << "focus " << e.value; break;
    case EventType::Minimize: s << "minimize " << e.value; break;
    case EventType::ToggleFullscreen: s << "fullscreen"; break;
    case EventType::Close: s << "close"; break;
    case EventType::PadButton: s << "pad " << e.code << ' ' << e.value; break;
    case EventType::PadAxis: s << "axis " << e.code << ' ' << e.value; break;
    }
    return s.str();
}

bool ParseDemoLine(const std::string& raw, DemoEvent& out, std::string& error) {
    error.clear();
    // Everything from the first '#' on is dropped, so "12 move 3 4 # go" parses as "12 move 3 4",
    // and a comment-only line becomes blank.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream s(line);
    std::string name;
    if (!(s >> out.update)) {
        // A blank line fails with `error` left empty, which is how callers tell "no event" from a
        // bad line; a line such as "abc" gets a message.
        if (line.find_first_not_of(" \t\r") != std::string::npos) error = "expected an update number";
        return false;
    }
    if (out.update < 0) {
        error = "the update number is negative";
        return false;
    }
    if (!(s >> name)) {
        error = "expected an event name";
        return false;
    }
    Event e;
    // Reads each listed field in order, then succeeds only if nothing is left, so "5 move 1 2 3"
    // fails on its extra number; want({}) only checks that no words follow.
    auto want = [&](std::initializer_list<int*> fields) {
        for (int* f : fields)
            if (!(s >> *f)) return false;
        std::string rest;
        return !(s >> rest);
    };
    bool ok;
    if (name == "move") {
        e.type = EventType::MouseMove;
        ok = want({&e.x, &e.y});
    } else if (name == "down" || name == "up") {
        e.type = name == "down" ? EventType::MouseDown : EventType::MouseUp;
        // Only click counts of 1, 2, -1 or -2 are accepted.
        ok = want({&e.x, &e.y, &e.clicks}) && (e.clicks == 1 || e.clicks == 2 || e.clicks == -1 || e.clicks == -2);
    } else if (name == "keydown" || name == "keyup" || name == "char") {
        e.type = name == "keydown" ? EventType::KeyDown : name == "keyup" ? EventType::KeyUp : EventType::Char;
        // Key and character codes must lie in 0..255.
        ok = want({&e.code}) && e.code >= 0 && e.code < 256;
    } else if (name == "focus" || name == "minimize") {
        e.type = name == "focus" ? EventType::Focus : EventType::Minimize;
        ok = want({&e.value}) && (e.value == 0 || e.value == 1);
    } else if (name == "fullscreen") {
        e.type = EventType::ToggleFullscreen;
        ok = want({});
    } else if (name == "pad") {
        e.type = EventType::PadButton;
        ok = want({&e.code, &e.value}) && e.code >= 0 && e.code < platform::PadButtonCount &&
             (e.value == 0 || e.value == 1);
    } else if (name == "axis") {
        e.type = EventType::PadAxis;
        // Axis values must fit a signed 16-bit range, -32768..32767.
        ok = want({&e.code, &e.value}) && e.code >= 0 && e.code < platform::PadAxisCount && e.value >= -32768 &&
             e.value <= 32767;
    } else if (name == "close") {
        e.type = EventType::Close;
        ok = want({});
    } else {
        error = "unknown event '" + name + "'";
        return false;
    }
    // A known keyword with missing, extra, non-numeric or out-of-range fields ends here.
    if (!ok) {
        error = "bad arguments for '" + name + "'";
        return false;
    }
    // out.update has already been written even when parsing fails; out.event changes only on
    // success.
    out.event = e;
    return true;
}

bool ReadDemoFile(const std::string& path, std::vector<DemoEvent>& out, std::string& error) {
    // A file over kMaxDemoFileBytes is refused by the reader; a missing file gets its own wording,
    // and any other failure passes on the reader's problem text.
    const platform::FileRead file = platform::ReadFile(path, kMaxDemoFileBytes);
    if (!file.Ok()) {
        error = path + ": cannot be read (" +
                (file.status == platform::FileRead::Status::Missing ? std::string("no such file") : file.problem) + ")";
        return false;
    }
    std::istringstream in(file.Text());
    std::string line;
    // Counts every physical line, skipped ones included, so error positions match the file.
    int number = 0;
    int64_t last = 0;
    while (std::getline(in, line)) {
        ++number;
        DemoEvent d;
        std::string why;
        if (!ParseDemoLine(line, d, why)) {
            if (why.empty()) continue;
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // Equal numbers are allowed so several events can share an update; 10, 10, 9 fails on the
        // third line.
        if (d.update < last) {
            error = path + ":" + std::to_string(number) + ": update numbers must not go back";
            return false;
        }
        last = d.update;
        // `out` is appended to, never cleared, and events before a bad line stay in it when false
        // is returned.
        out.push_back(d);
    }
    return true;
}

DemoRecorder::~DemoRecorder() { Close(); }

bool DemoRecorder::Open(const std::string& path) {
    // Any file already open is closed first, so reopening does not keep the earlier handle.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    // The heading begins with '#', so ParseDemoLine skips it when the file is played back.
    if (file_) std::fputs("# Orrin's Dor Deluxe demo: <update> <event> <arguments>\n", file_);
    return file_ != nullptr;
}

void DemoRecorder::Record(int64_t update, const Event& e) {
    // Without a successful Open, recording does nothing.
    if (!file_) return;
    std::string text = FormatDemoEvent({update, e});
    std::fprintf(file_, "%s\n", text.c_str());
}

void DemoRecorder::Close() {
    if (file_) std::fclose(file_);
    // Resetting the handle makes a second Close, such as the destructor's, do nothing.
    file_ = nullptr;
}

} // namespace Kalder
