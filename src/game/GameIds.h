#pragma once
// The game's fixed ids: the image table, the image fonts, the songs, the dialogs and the buttons the
// application listens to. Only numbers and names live here; the loaded pictures and fonts are
// GameAssets.

namespace Kalder {

// The image table: every picture the game loads at start, by its fixed index.
namespace Img {
enum : int {
    Title = 0,
    Rain1 = 1,
    Rain2 = 2,
    Dialog = 3,
    DButton = 4,
    TitleBar = 5,
    Animals = 6,
    Block = 7,
    Crate = 8,
    Lightning = 9,
    ArkRamp1 = 10, // .. ArkRamp1 + 4
    Frame = 15,
    TrailArrowLeft = 16,
    TrailArrowRight = 17,
    TrailArrowUp = 18,
    TrailArrowDown = 19,
    TrailUD = 20,
    TrailDU = 21,
    TrailLR = 22,
    TrailRL = 23,
    TrailUL = 24,
    TrailRU = 25,
    TrailLD = 26,
    TrailDR = 27,
    TrailULOver = 28,
    TrailDROver = 29,
    TrailLDOver = 30,
    TrailRUOver = 31,
    PointsText = 32,
    Hearts = 33,
    Star = 34,
    LevelNumbers = 35,
    LevelText = 36,
    Waves = 37,
    OrrinsArkText = 38,
    ButtonBack = 39,
    QuitText = 40,
    OptionsText = 41,
    Slider = 42,
    SliderAnkh = 43,
    Checked = 44,
    Mountain = 45,
    GameSelector = 46,
    Unused = 47, // stays empty
    OrrinAscend1 = 48, // .. OrrinAscend1 + 9
    OrrinHappyClip1 = 58,
    OrrinHappyStill1 = 62,
    OrrinSadClip1 = 64,
    Fish = 73,
    Bubbles = 74,
    HappyEnding = 75,
    Flag = 76,
    EditBox = 77,
    Scroll = 78,
    TallowLogo = 79,
    TallowUrl = 80,
    Arrow = 81,
    TutorialBox = 82,
    Sponsor1 = 83,
    Count = 84,
};
// The file name under "images/" of entry i, or "" for the empty entry and indices out of range.
const char* Name(int i);
} // namespace Img

// The image fonts, in the order they are loaded.
namespace FontId {
enum : int { Big, Medium, Small, Colorless, Score, GaramondMed, GaramondSmall, GaramondTiny, Header, Count };
// The descriptor file name under "data/" of font i ("fontbig.txt"...), or "" out of range.
const char* FileName(int i);
} // namespace FontId

// Song ids of the music interface.
namespace Song {
enum : int { Main = 0, Menu = 1, GameOver = 2 };
} // namespace Song

// Dialog ids the game registers its dialogs under.
namespace DialogId {
enum : int {
    NewGame = 0,
    Quit = 1,
    ModeHelp = 2,
    Options = 3,
    Tutorial = 4,
    NoWindowed = 7,
    HighScores = 10,
    RecordScore = 11,
    Difficulty = 12,
    LoadGame = 14,
    Keys = 15,
    SaveFailed = 20,
};
} // namespace DialogId

// Ids of the buttons whose listener is the application.
namespace ButtonId {
enum : int { Action = 5, Strategy = 6, Puzzle = 7, Continue = 8, Quit = 9, CornerQuit = 10, CornerOptions = 12 };
constexpr int Yes(int dialog) { return 2000 + dialog; }
constexpr int No(int dialog) { return 3000 + dialog; }
} // namespace ButtonId

} // namespace Kalder
