#pragma once

namespace Kalder {

// Sample ids of the application's sound table; the win sample of animal kind k is k + 1.
namespace Sample {
enum : int {
    Click = 0,
    WinPig = 1,
    Thunder3 = 14,
    Thunder4 = 15,
    Warning = 16,
    LevelUp = 17,
    Abandon = 18,
    GameOver = 19,
    Pop = 20,
    Combo1 = 21, // "combo1".."combo8" are 21..28
    Select = 29,
    Deselect = 30,
    FallingClick = 31,
    GetReady = 32,
    LevelUpVoice = 33,
    Count = 34,
};
inline int Win(int kind) { return kind + 1; }
inline int Combo(int n) { return Combo1 + n - 1; }
// The file names of the samples under sounds/, by id: the one list of the game's sounds. The build
// bakes one sound of each name from assets/sounds/NAME.snd (assets/CMakeLists.txt reads the quoted
// names below, one a line), and the tests check every one of them.
inline constexpr const char* kNames[Count] = {
    "click",
    "winpig",
    "winlion",
    "winfrog",
    "winelephant",
    "wincow",
    "winhippo",
    "winzebra",
    "winmonkey",
    "winmouse",
    "winbeaver",
    "wingator",
    "windog",
    "wincat",
    "thunder3",
    "thunder4",
    "warning",
    "levelup",
    "abandon",
    "gameover",
    "pop",
    "combo1",
    "combo2",
    "combo3",
    "combo4",
    "combo5",
    "combo6",
    "combo7",
    "combo8",
    "select",
    "deselect",
    "fallingclick",
    "getready",
    "levelupvoice",
};
// The file name of a sample ("winpig", "combo3"...), or "" for an unknown id.
inline const char* Name(int id) { return (id >= 0 && id < Count) ? kNames[id] : ""; }
} // namespace Sample

} // namespace Kalder
