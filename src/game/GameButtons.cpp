/*
 * Builds a button on the shared dialog-button picture, gives it the font looked up by font id and
 * the label, and hands ownership to the caller.
 */
#include "game/GameButtons.h"

#include "fonts/ImageFont.h"
#include "framework/DialogButton.h"
#include "game/GameAssets.h"

namespace Kalder {

std::unique_ptr<DialogButton> MakeDialogButton(const GameAssets& assets, int fontId, int id, const std::string& label,
                                               ButtonListener* listener) {
    auto button = std::make_unique<DialogButton>(assets.GetImage(Img::DButton), id, listener);
    button->SetFont(assets.Font(fontId));
    button->label = label;
    return button;
}

} // namespace Kalder
