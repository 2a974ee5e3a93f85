#pragma once
#include <array>
#include <map>
#include <vector>

#include "platform/Event.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace Kalder::platform {

// The gamepads SDL's game controller API knows (its mapping database, plus SDL_GAMECONTROLLERCONFIG):
// opened as they are plugged in, closed as they go, their buttons and left stick turned into
// PadButton and PadAxis events. A pad pulled out releases what it held, so nothing stays pressed.
// A stick reports only when it moved by a sixteenth of its range, which keeps demos short.
class SdlPads {
public:
    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Handles a controller event; false for events of other kinds.
    bool Translate(const SDL_Event& e, std::vector<Event>& out);
    int Count() const { return int(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, PadButtonCount> held{};
        std::array<int, PadAxisCount> axis{};
    };
    void Release(Pad& pad, std::vector<Event>& out);

    bool started_ = false;
    std::map<int, Pad> pads_; // by joystick instance id
};

} // namespace Kalder::platform
