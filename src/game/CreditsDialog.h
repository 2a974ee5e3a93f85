#pragma once
#include <string>

namespace Kalder {

class KalderApp;

// The credits: one line per role with the people in it.
std::string CreditsText();
// Shows them as the application's standard dialog 8 ("CREDITS", OK), over the options.
void ShowCreditsDialog(KalderApp* app);

} // namespace Kalder
