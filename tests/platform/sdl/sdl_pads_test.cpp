// Gamepads through SDL's game controller API, with a virtual pad so no device is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/SdlBackend.h"

using namespace Kalder::platform;

namespace {

class SdlPadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver's window never has the keyboard; pads are read anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        window = CreateSdlWindow(1);
        if (!window->Open("test", 640, 480, false)) GTEST_SKIP() << "no SDL video driver here";
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support here";
        Pump();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        window.reset();
    }
    std::vector<Event> Pump() {
        std::vector<Event> out;
        window->PollEvents(out);
        return out;
    }
    // Plugs in a virtual pad with every standard button and axis; false where SDL has none.
    bool PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return false;
        joystick = SDL_JoystickOpen(index);
        return joystick != nullptr;
    }
    std::unique_ptr<Window> window;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

struct Seen {
    EventType type;
    int code, value;
    bool operator==(const Seen& o) const { return type == o.type && code == o.code && value == o.value; }
    bool operator<(const Seen& o) const {
        return type != o.type ? type < o.type : code != o.code ? code < o.code : value < o.value;
    }
};

std::vector<Seen> Of(const std::vector<Event>& events) {
    std::vector<Seen> out;
    for (const Event& e : events) out.push_back({e.type, e.code, e.value});
    return out;
}

TEST_F(SdlPadsTest, APluggedPadSendsButtonsAndTheStickAndLetsGoWhenPulledOut) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    EXPECT_TRUE(Pump().empty()) << "plugging in is no input";

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -20000);
    std::vector<Seen> got = Of(Pump());
    const std::vector<Seen> pressed = {{EventType::PadButton, PadA, 1},
                                       {EventType::PadButton, PadLeft, 1},
                                       {EventType::PadAxis, PadLeftY, -18432}};
    for (const Seen& s : pressed) EXPECT_NE(std::find(got.begin(), got.end(), s), got.end()) << s.code;
    EXPECT_EQ(got.size(), pressed.size());

    // A stick that barely moves says nothing more.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -20100);
    EXPECT_TRUE(Pump().empty());

    // Pulled out while held: everything it held is let go, in whatever order.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    got = Of(Pump());
    std::sort(got.begin(), got.end());
    const std::vector<Seen> released = {{EventType::PadButton, PadA, 0},
                                        {EventType::PadButton, PadLeft, 0},
                                        {EventType::PadAxis, PadLeftY, 0}};
    EXPECT_EQ(got, released);

    // And plugged in again, it works as before.
    ASSERT_TRUE(PlugIn());
    Pump();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(Of(Pump()), (std::vector<Seen>{{EventType::PadButton, PadStart, 1}}));
}

} // namespace
