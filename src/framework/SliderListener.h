#pragma once

namespace Kalder {

// Told when the user drags a slider to a new value in [0, 1], by its id.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderChanged(int /*id*/, double /*value*/) {}
};

} // namespace Kalder
