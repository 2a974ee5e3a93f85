/*
 * Builds the credit lines and shows them in the application's standard dialog with an OK button;
 * when ShowDialog returns a dialog, it is placed at 120,65 and sized 400 by 350.
 */
#include "game/CreditsDialog.h"

#include "framework/Dialog.h"
#include "framework/KalderApp.h"

namespace Kalder {

namespace {
constexpr int kCreditsDialogId = 8;
} // namespace

std::string CreditsText() {
    return "Game Design: Wren Abernathy\n"
           "Programming: Teodor Malkin\n"
           "Art: Juno Ferreira\n"
           "Sound and Music: Osric Pellow\n"
           "Game Framework: Linnea Dovic";
}

void ShowCreditsDialog(KalderApp* app) {
    Dialog* d = app->ShowDialog(kCreditsDialogId, true, "CREDITS", CreditsText(), "OK", 3);
    if (d) d->Resize(120, 65, 400, 350);
}

} // namespace Kalder
