#pragma once
#include <array>
#include <vector>

#include "platform/Event.h"

namespace Kalder {

// Turns a gamepad into the keys the widgets already answer, so a pad reaches exactly what a
// keyboard does: the D-pad and the left stick are the arrows, A is Enter, B is Escape, X is H (the
// hint), Start is the Menu key, Back is F1. A direction held down repeats, counted in updates so a
// replayed demo repeats the same way. Several pads act as one.
class PadKeys {
public:
    struct KeyChange {
        int code;
        bool down;
    };

    // The keys a pad event presses or releases, in order.
    void Handle(const platform::Event& e, std::vector<KeyChange>& out);
    // One update: the repeat of the direction held longest.
    void Tick(std::vector<KeyChange>& out);
    // How many updates pass before Tick repeats a held direction; -1 when none is held.
    int UpdatesBeforeRepeat() const;

    // A held direction repeats after this many updates, then every kRepeatEvery.
    static constexpr int kRepeatDelay = 30, kRepeatEvery = 7;
    // A stick past this counts as pressed, and released again only below kStickRelease.
    static constexpr int kStickPress = 16000, kStickRelease = 10000;

private:
    void Direction(int code, bool down, std::vector<KeyChange>& out);

    // Per arrow (Left, Up, Right, Down): held by the D-pad, held by the stick.
    std::array<bool, 4> padHeld_{}, stickHeld_{};
    int repeatCode_ = 0;
    int heldUpdates_ = 0;
};

} // namespace Kalder
