// Gamepad input: the keys a pad stands for, held directions repeating by the update, and the
// demo lines that carry pad events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Demo.h"
#include "framework/Keys.h"
#include "framework/PadKeys.h"

namespace Kalder {
namespace {

using platform::Event;
using platform::EventType;

// Builds a pad button event whose code is the button id and whose value is 1 for a press and 0 for
// a release; the cases below write every press this way.
Event Button(int button, bool down) {
    Event e;
    e.type = EventType::PadButton;
    e.code = button;
    e.value = down ? 1 : 0;
    return e;
}

// Builds a pad axis event that carries the raw stick or trigger position; the cases use the whole
// range from -32768 to 32767.
Event Axis(int axis, int value) {
    Event e;
    e.type = EventType::PadAxis;
    e.code = axis;
    e.value = value;
    return e;
}

// Turns key changes into one string so a whole sequence can be checked in one expectation: each
// change becomes its sign, its code and a space, so a press and release of 13 reads "+13 -13 ".
std::string Keys(const std::vector<PadKeys::KeyChange>& keys) {
    std::string s;
    for (const auto& k : keys) s += (k.down ? "+" : "-") + std::to_string(k.code) + " ";
    return s;
}

// Each case feeds its events to a fresh pad and compares every key change they caused. Buttons
// that stand for no key (Y, Guide, shoulders) and the right stick and triggers give nothing. A
// second PadUp press while it is held gives no second +38. On the left stick Y axis, -32768
// presses 38, and 32767 releases 38 before it presses 40.
TEST(PadKeys, ButtonsAndTheStickStandForKeys) {
    struct Case {
        std::vector<Event> events;
        std::string keys;
    };
    const Case cases[] = {
        {{Button(platform::PadA, true), Button(platform::PadA, false)}, "+13 -13 "},
        {{Button(platform::PadB, true)}, "+27 "},
        {{Button(platform::PadX, true)}, "+72 "},
        {{Button(platform::PadStart, true)}, "+93 "},
        {{Button(platform::PadBack, true)}, "+112 "},
        {{Button(platform::PadY, true), Button(platform::PadGuide, true), Button(platform::PadLeftShoulder, true)}, ""},
        {{Button(platform::PadUp, true), Button(platform::PadUp, true), Button(platform::PadUp, false)}, "+38 -38 "},
        {{Button(platform::PadLeft, true), Button(platform::PadRight, true)}, "+37 +39 "},
        // The stick presses past 16000 and lets go only below 10000.
        {{Axis(platform::PadLeftX, 15000), Axis(platform::PadLeftX, 20000), Axis(platform::PadLeftX, 12000),
          Axis(platform::PadLeftX, 8000)},
         "+39 -39 "},
        {{Axis(platform::PadLeftY, -32768), Axis(platform::PadLeftY, 32767), Axis(platform::PadLeftY, 0)},
         "+38 -38 +40 -40 "},
        {{Axis(platform::PadRightX, 32767), Axis(platform::PadLeftTrigger, 32767)}, ""},
        // D-pad and stick on the same arrow: one press, released by the last of the two.
        {{Button(platform::PadDown, true), Axis(platform::PadLeftY, 30000), Button(platform::PadDown, false),
          Axis(platform::PadLeftY, 0)},
         "+40 -40 "},
    };
    // A new PadKeys for every case, so a direction held at the end of one case is not carried into
    // the next.
    for (const Case& c : cases) {
        PadKeys pad;
        std::vector<PadKeys::KeyChange> keys;
        for (const Event& e : c.events) pad.Handle(e, keys);
        EXPECT_EQ(Keys(keys), c.keys) << c.keys;
    }
}

// The press comes from Handle, and the repeats come only from Tick: the first arrives on update
// kRepeatDelay and each later one kRepeatEvery updates after it.
TEST(PadKeys, AHeldDirectionRepeatsByTheUpdate) {
    PadKeys pad;
    std::vector<PadKeys::KeyChange> keys;
    pad.Handle(Button(platform::PadRight, true), keys);
    std::vector<int> repeatsAt;
    // Runs just long enough for three repeats: the delay plus two repeat periods.
    for (int update = 1; update <= PadKeys::kRepeatDelay + 2 * PadKeys::kRepeatEvery; ++update) {
        keys.clear();
        // The loop sleeps through the updates the pad says repeat nothing.
        const int quiet = pad.UpdatesBeforeRepeat();
        pad.Tick(keys);
        // UpdatesBeforeRepeat is read before each Tick, so a positive count means this Tick gives
        // nothing and a caller may skip that many updates.
        EXPECT_EQ(keys.empty(), quiet > 0) << update;
        if (!keys.empty()) {
            EXPECT_EQ(Keys(keys), "+39 ");
            repeatsAt.push_back(update);
        }
    }
    const int first = PadKeys::kRepeatDelay;
    EXPECT_EQ(repeatsAt, (std::vector<int>{first, first + PadKeys::kRepeatEvery, first + 2 * PadKeys::kRepeatEvery}));
    keys.clear();
    // The release reaches the caller through Handle, and it is the only change across the 100
    // ticks that follow; once nothing is held, UpdatesBeforeRepeat reports -1.
    pad.Handle(Button(platform::PadRight, false), keys);
    for (int update = 0; update < 100; ++update) pad.Tick(keys);
    EXPECT_EQ(Keys(keys), "-39 ") << "released: no more repeats";
    EXPECT_EQ(pad.UpdatesBeforeRepeat(), -1);
}

// A line that parses must format back to exactly the same text, and a line that fails must leave a
// message. The cases mark the limits: pad button 14 is accepted and 15 is refused, a pad value
// must be 0 or 1, axis 5 is accepted and 6 is refused, 32768 is outside the axis range, and a
// missing or extra field fails.
TEST(PadKeys, DemoLinesCarryPadEventsBothWays) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"12 pad 0 1", true},       {"12 pad 14 0", true},     {"3 axis 1 -32768", true}, {"3 axis 5 32767", true},
        {"12 pad 15 1", false},     {"12 pad 0 2", false},     {"12 pad 0", false},       {"3 axis 6 0", false},
        {"3 axis 0 32768", false},  {"3 axis 0 1 2", false},
    };
    for (const Case& c : cases) {
        DemoEvent d;
        std::string error;
        EXPECT_EQ(ParseDemoLine(c.line, d, error), c.ok) << c.line;
        if (c.ok)
            EXPECT_EQ(FormatDemoEvent(d), c.line);
        else
            EXPECT_FALSE(error.empty()) << c.line;
    }
}

} // namespace
} // namespace Kalder
