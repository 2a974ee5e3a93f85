/*
 * Checks how the SDL window turns raw SDL events into the program's own events, covering mouse
 * buttons, keys and text. Each test pushes synthetic events onto SDL's queue with SDL_PushEvent
 * and then drains them through PollEvents. It also checks presenting a frame, the reported pixel
 * format, and that WaitForEvent leaves the queue untouched. SetUp must run first, because it opens
 * the window and empties the queue, so every test starts with no pending events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SdlBackend.h"

using namespace Kalder::platform;

// Runs on SDL's dummy video driver (set for every test by ctest), so no display is needed.
class SdlWindowTest : public ::testing::Test {
protected:
    // Skips instead of failing where no video driver opens, then polls once and discards the
    // result, so events from opening the window don't leak into the first test.
    void SetUp() override {
        window = CreateSdlWindow(1);
        ASSERT_TRUE(window);
        if (!window->Open("test", 640, 480, false)) GTEST_SKIP() << "no SDL video driver here";
        std::vector<Event> drain;
        window->PollEvents(drain);
    }
    std::vector<Event> Pump() {
        std::vector<Event> out;
        window->PollEvents(out);
        return out;
    }
    void PushButton(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        // SDL_PRESSED or SDL_RELEASED is chosen from the event type, so callers pass only the
        // type.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window;
};

// Six pushes yield five events, because the middle button is dropped. Left clicks keep their count
// and right clicks are negated, but the right-button release reports -1 even though SDL said two
// clicks.
TEST_F(SdlWindowTest, ButtonsBecomeClickCountsWithTheRightButtonNegative) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 30, 40);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 30, 40);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 30, 40);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 30, 40);
    std::vector<Event> got = Pump();
    ASSERT_EQ(got.size(), 5u);
    int expected[] = {1, 2, -1, -2, -1};
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].clicks, expected[i]) << i;
    EXPECT_EQ(got[4].type, EventType::MouseUp);
    EXPECT_EQ(got[2].x, 30);
    EXPECT_EQ(got[2].y, 40);
}

// Five keys yield six events. Ctrl+C gives KeyDown 'C' plus Char 3, Alt+Return and F11 each toggle
// fullscreen, Alt+F4 produces nothing, and Backspace gives a key with code 8 and a Char 8.
TEST_F(SdlWindowTest, KeysGiveVirtualCodesControlCharactersAndTheScreenToggle) {
    PushKey(SDLK_c, KMOD_LCTRL);
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_F11, KMOD_NONE);
    PushKey(SDLK_F4, KMOD_LALT); // a system key: swallowed
    PushKey(SDLK_BACKSPACE, KMOD_NONE);
    std::vector<Event> got = Pump();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].type, EventType::KeyDown);
    EXPECT_EQ(got[0].code, 'C');
    EXPECT_EQ(got[1].type, EventType::Char);
    EXPECT_EQ(got[1].code, 3);
    EXPECT_EQ(got[2].type, EventType::ToggleFullscreen);
    EXPECT_EQ(got[3].type, EventType::ToggleFullscreen);
    EXPECT_EQ(got[4].code, 8);
    EXPECT_EQ(got[5].type, EventType::Char);
    EXPECT_EQ(got[5].code, 8);
}

TEST_F(SdlWindowTest, TextInputArrivesAsLatin1CharactersAndFramesPresent) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The two bytes after 'A' form one UTF-8 character, which must come out as a single Char with
    // code 0xE9.
    SDL_strlcpy(e.text.text, "A\xC3\xA9", sizeof e.text.text);
    SDL_PushEvent(&e);
    std::vector<Event> got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 'A');
    EXPECT_EQ(got[1].code, 0xE9);

    // A full 640 by 480 frame of 32-bit pixels, so its pitch is 640 * 4 bytes per row.
    std::vector<uint32_t> frame(640 * 480, 0x00336699);
    EXPECT_TRUE(window->Present(frame.data(), 640 * 4, {}));
    EXPECT_EQ(window->Format().bitsPerPixel, 32);
}

// Waiting for input only looks: the clicks that ended the wait are all still there, in order, for
// the next poll, and a wait with nothing coming returns too.
TEST_F(SdlWindowTest, AWaitLeavesTheEventsForThePoll) {
    // Even with nothing queued, the wait must return true and consume nothing.
    EXPECT_TRUE(window->WaitForEvent(1));
    EXPECT_TRUE(Pump().empty());
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20);
    // Both waits return while the two clicks are pending, and neither removes them.
    EXPECT_TRUE(window->WaitForEvent(100000));
    EXPECT_TRUE(window->WaitForEvent(100000));
    const std::vector<Event> got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, EventType::MouseDown);
    EXPECT_EQ(got[1].type, EventType::MouseUp);
}
