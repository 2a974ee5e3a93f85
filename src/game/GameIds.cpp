/*
 * Maps image and font ids to the file names the loaders read. Each name comes from a static table
 * indexed by the enum value, and an id out of range gives an empty name.
 */
#include "game/GameIds.h"

namespace Kalder {

const char* Img::Name(int i) {
    // The entries must stay in Img enum order, because the index is the id: Title is names[0] and
    // Sponsor1 is names[83]. The array is sized Count, so an extra initializer does not compile,
    // while a missing one leaves a null pointer that Name would return. The empty string sits at
    // Unused, 47.
    static constexpr const char* names[Count] = {
        "title", "rain1", "rain2", "dialog", "dbutton", "titlebar", "animals", "block", "crate", "lightning",
        "arkramp_1", "arkramp_2", "arkramp_3", "arkramp_4", "arkramp_5", "frame",
        "trailarrowleft", "trailarrowright", "trailarrowup", "trailarrowdown",
        "trailud", "traildu", "traillr", "trailrl", "trailul", "trailru", "trailld", "traildr",
        "trailul_over", "traildr_over", "trailld_over", "trailru_over",
        "pointstext", "hearts", "star", "levelnumbers", "leveltext", "waves", "orrinsarktext",
        "buttonback", "quittext", "optionstext", "slider", "sliderankh", "checked", "mountain", "gameselector",
        "",
        "orrin_ascend1", "orrin_ascend2", "orrin_ascend3", "orrin_ascend4", "orrin_ascend5",
        "orrin_ascend6", "orrin_ascend7", "orrin_ascend8", "orrin_ascend9", "orrin_ascend10",
        "orrin_happy_clip1", "orrin_happy_clip2", "orrin_happy_itch1", "orrin_happy_itch2",
        "orrin_happy_still1", "orrin_happy_still2", "orrin_sad_clip1", "orrin_sad_clip2", "orrin_sad_clip3",
        "orrin_sad_point1", "orrin_sad_point2", "orrin_sad_still1", "orrin_sad_still2",
        "orrin_sad_watch1", "orrin_sad_watch2",
        "fish", "bubbles", "happyending", "flag", "editbox", "scroll", "tallowlogo", "tallowurl",
        "arrow", "tutorialbox", "sponsor1",
    };
    return (i >= 0 && i < Count) ? names[i] : "";
}

const char* FontId::FileName(int i) {
    // Same order as the FontId enum: Big is fontbig.txt and Header is fontheader.txt.
    static constexpr const char* names[Count] = {
        "fontbig.txt",         "fontmedium.txt",        "fontsmall.txt",        "colorlessfont.txt",
        "scorefont.txt",       "garamondfontmed.txt",   "garamondfontsmall.txt", "garamondfonttiny.txt",
        "fontheader.txt",
    };
    return (i >= 0 && i < Count) ? names[i] : "";
}

} // namespace Kalder
