#pragma once

namespace Kalder {

// Receives the events of buttons by their numeric id. A press produces ButtonPress, every update
// while held ButtonDownTick, and a release over the button ButtonDepress.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void ButtonPress(int id, int /*clickCount*/) { ButtonPress(id); }
    virtual void ButtonPress(int /*id*/) {}
    virtual void ButtonDepress(int /*id*/) {}
    virtual void ButtonDownTick(int /*id*/) {}
};

} // namespace Kalder
