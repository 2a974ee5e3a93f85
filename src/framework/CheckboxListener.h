#pragma once

namespace Kalder {

// Told when a checkbox changes, by its id.
class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxChecked(int /*id*/, bool /*checked*/) {}
};

} // namespace Kalder
