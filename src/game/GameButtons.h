#pragma once
#include <memory>
#include <string>

namespace Kalder {

class ButtonListener;
class DialogButton;
class GameAssets;

// A push button of the game's dialogs: the dialog button picture, a label in the given font
// (a FontId), reporting to `listener` under `id`. The dialog that asks for it owns it.
std::unique_ptr<DialogButton> MakeDialogButton(const GameAssets& assets, int fontId, int id, const std::string& label,
                                               ButtonListener* listener);

} // namespace Kalder
