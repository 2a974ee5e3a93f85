/*
 * Keeps SDL game controllers open while they are connected and turns their events into the game's
 * PadButton and PadAxis events. The last reported button and axis state of each pad is stored by
 * joystick instance id, so only changes are emitted; removal first releases everything still held
 * or off centre. The constructor starts SDL's controller subsystem and the destructor closes the
 * pads left and stops it.
 */
#include "platform/sdl/SdlPads.h"

#include <SDL.h>

namespace Kalder::platform {

namespace {

// SDL's button numbers to the game's; -1 for buttons the game ignores, which Translate then drops.
int ButtonOf(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadA;
    case SDL_CONTROLLER_BUTTON_B: return PadB;
    case SDL_CONTROLLER_BUTTON_X: return PadX;
    case SDL_CONTROLLER_BUTTON_Y: return PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return PadBack;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadGuide;
    case SDL_CONTROLLER_BUTTON_START: return PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadRight;
    default: return -1;
    }
}

// Six axes are mapped, both sticks and both triggers; -1 for any other.
int AxisOf(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadRightTrigger;
    default: return -1;
    }
}

// Steps of a sixteenth, rounded toward the centre, so a resting stick reads 0.
int Quantise(int value) { return value / 2048 * 2048; }

} // namespace

SdlPads::SdlPads() {
    // Without the subsystem there are no pads; the game plays on without them.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlPads::~SdlPads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Emits a release for every held button and a zero for every off-centre axis, clearing the state
// as it goes, so a pad removed mid-press leaves nothing stuck.
void SdlPads::Release(Pad& pad, std::vector<Event>& out) {
    for (int b = 0; b < PadButtonCount; ++b) {
        if (!pad.held[size_t(b)]) continue;
        pad.held[size_t(b)] = false;
        Event ev;
        ev.type = EventType::PadButton;
        ev.code = b;
        ev.value = 0;
        out.push_back(ev);
    }
    for (int a = 0; a < PadAxisCount; ++a) {
        if (pad.axis[size_t(a)] == 0) continue;
        pad.axis[size_t(a)] = 0;
        Event ev;
        ev.type = EventType::PadAxis;
        ev.code = a;
        ev.value = 0;
        out.push_back(ev);
    }
}

bool SdlPads::Translate(const SDL_Event& e, std::vector<Event>& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // For this event `which` is a device index; the pad is stored under its joystick instance
        // id, the number that later controller events carry.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id))
                SDL_GameControllerClose(c); // a pad reported again stays open once
            else
                pads_[id].controller = c;
        }
        // True even when opening fails, since the event was still of this kind.
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Here `which` is already the instance id; a pad that was never opened is ignored.
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) return true;
        Release(it->second, out);
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        const int button = ButtonOf(e.cbutton.button);
        if (it == pads_.end() || button < 0) return true;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // A down or up for a button already in that state emits nothing.
        if (it->second.held[size_t(button)] == down) return true;
        it->second.held[size_t(button)] = down;
        Event ev;
        ev.type = EventType::PadButton;
        ev.code = button;
        ev.value = down ? 1 : 0;
        out.push_back(ev);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        const int axis = AxisOf(e.caxis.axis);
        if (it == pads_.end() || axis < 0) return true;
        // Example: 3000 becomes 2048 and -3000 becomes -2048, since division truncates toward
        // zero; anything within 2047 of the centre reads 0.
        const int value = Quantise(e.caxis.value);
        // Motion inside the same step emits nothing, so small jitter produces no events.
        if (it->second.axis[size_t(axis)] == value) return true;
        it->second.axis[size_t(axis)] = value;
        Event ev;
        ev.type = EventType::PadAxis;
        ev.code = axis;
        ev.value = value;
        out.push_back(ev);
        return true;
    }
    // Events of other kinds are left for the caller.
    default: return false;
    }
}

} // namespace Kalder::platform
