/*
 * Maps gamepad buttons and the left stick onto key codes and counts updates for the auto-repeat of
 * the last pressed direction. Each arrow has a held flag for the D-pad and another for the stick,
 * so an arrow held by both is pressed once and released only when both let go. Handle turns events
 * into key changes, and Tick, once per update, adds the repeats.
 */
#include "framework/PadKeys.h"

#include <cstddef>

#include "framework/Keys.h"

namespace Kalder {

using platform::Event;
using platform::EventType;

namespace {

int KeyOfButton(int button) {
    switch (button) {
    case platform::PadA: return Key::Enter;
    case platform::PadB: return Key::Escape;
    case platform::PadX: return 'H';
    case platform::PadStart: return Key::Menu;
    case platform::PadBack: return Key::F1;
    case platform::PadUp: return Key::Up;
    case platform::PadDown: return Key::Down;
    case platform::PadLeft: return Key::Left;
    case platform::PadRight: return Key::Right;
    // A button with no key gives 0, and Handle ignores it.
    default: return 0;
    }
}

} // namespace

// A new press restarts the repeat count; releasing a direction other than the repeating one leaves
// the repeat running.
void PadKeys::Direction(int code, bool down, std::vector<KeyChange>& out) {
    out.push_back({code, down});
    if (down) {
        repeatCode_ = code;
        heldUpdates_ = 0;
    } else if (repeatCode_ == code) {
        repeatCode_ = 0;
    }
}

void PadKeys::Handle(const Event& e, std::vector<KeyChange>& out) {
    if (e.type == EventType::PadButton) {
        const int code = KeyOfButton(e.code);
        if (code == 0) return;
        const bool down = e.value != 0;
        if (Key::IsArrow(code)) {
            bool& held = padHeld_[std::size_t(code - Key::Left)];
            // A repeated report of the same state produces no key change.
            if (held == down) return;
            held = down;
            // The stick may hold the same arrow: the first of the two presses it, the last lets it go.
            if (stickHeld_[std::size_t(code - Key::Left)]) return;
            Direction(code, down, out);
            return;
        }
        out.push_back({code, down});
        return;
    }
    if (e.type != EventType::PadAxis || (e.code != platform::PadLeftX && e.code != platform::PadLeftY)) return;
    const int negative = e.code == platform::PadLeftX ? Key::Left : Key::Up;
    const int positive = e.code == platform::PadLeftX ? Key::Right : Key::Down;
    for (int code : {negative, positive}) {
        // This is the distance along the axis toward this arrow; for Left and Up the raw value is
        // negated.
        const int along = code == negative ? -e.value : e.value;
        bool& held = stickHeld_[std::size_t(code - Key::Left)];
        // Hysteresis: at 12000 a released direction stays released and a held one stays held, so a
        // stick resting near a threshold does not flicker.
        const bool now = held ? along > kStickRelease : along > kStickPress;
        if (now == held) continue;
        held = now;
        if (padHeld_[std::size_t(code - Key::Left)]) continue;
        Direction(code, now, out);
    }
}

int PadKeys::UpdatesBeforeRepeat() const {
    if (repeatCode_ == 0) return -1;
    const int next = heldUpdates_ + 1;
    if (next < kRepeatDelay) return kRepeatDelay - next;
    // After the delay, this is the number of updates left until the next multiple of kRepeatEvery.
    // With 30 updates held, 6 pass and the seventh, at 37, repeats.
    return (kRepeatEvery - (next - kRepeatDelay) % kRepeatEvery) % kRepeatEvery;
}

void PadKeys::Tick(std::vector<KeyChange>& out) {
    if (repeatCode_ == 0) return;
    ++heldUpdates_;
    if (heldUpdates_ >= kRepeatDelay && (heldUpdates_ - kRepeatDelay) % kRepeatEvery == 0)
        out.push_back({repeatCode_, true});
}

} // namespace Kalder
