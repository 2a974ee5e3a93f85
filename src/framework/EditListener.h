#pragma once
#include <string>

namespace Kalder {

// Told when Enter is pressed in an edit field, and asked before keys, characters and new texts are
// taken; by the field's id.
class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void EditWidgetText(int /*id*/, const std::string& /*text*/) {}
    virtual bool AllowKey(int /*id*/, int /*keyCode*/) { return true; }
    virtual bool AllowChar(int /*id*/, char /*c*/) { return true; }
    virtual bool AllowText(int /*id*/, const std::string& /*newText*/) { return true; }
};

} // namespace Kalder
