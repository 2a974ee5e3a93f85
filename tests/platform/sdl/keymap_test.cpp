/*
 * Checks how SDL key codes become virtual key numbers, how Ctrl with a letter becomes a control
 * character, and how UTF-8 text input becomes Latin-1 bytes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/KeyMap.h"

using namespace Kalder::platform;

TEST(KeyMap, SdlKeysBecomeVirtualKeys) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    } cases[] = {{SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},     {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_LSHIFT, 16},
                 {SDLK_RCTRL, 17},    {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},  {SDLK_END, 35},      {SDLK_HOME, 36},
                 {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},     {SDLK_DELETE, 46},
                 {SDLK_0, 48},        {SDLK_9, 57},      {SDLK_a, 65},      {SDLK_z, 90},        {SDLK_F1, 112},
                 {SDLK_F12, 123},     {SDLK_CAPSLOCK, 0}};
    // Return and keypad Enter both give 13, left shift and right ctrl give the same numbers as
    // their other sides, and an unmapped key such as caps lock gives 0.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMap, ControlLettersGiveControlCharacters) {
    // A letter gives its place in the alphabet, so c is 3 and z is 26. A non-letter gives 0.
    EXPECT_EQ(ControlCharFromSdl(SDLK_c), 3);
    EXPECT_EQ(ControlCharFromSdl(SDLK_x), 24);
    EXPECT_EQ(ControlCharFromSdl(SDLK_v), 22);
    EXPECT_EQ(ControlCharFromSdl(SDLK_z), 26);
    EXPECT_EQ(ControlCharFromSdl(SDLK_1), 0);
}

TEST(KeyMap, TextInputBecomesLatin1) {
    char out[16];
    // The two-byte e-acute becomes 0xE9. The euro sign has no Latin-1 code and the lone 0xFF is
    // not valid UTF-8, so both are dropped, and the count returned is 3.
    int n = Utf8ToLatin1("a\xC3\xA9\xE2\x82\xAC" "b\xFF", out, 16); // a, e-acute, euro sign, b, stray byte
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xE9);
    EXPECT_EQ(out[2], 'b');
    // The capacity argument stops the output at two bytes.
    EXPECT_EQ(Utf8ToLatin1("abc", out, 2), 2);
}
