#pragma once
#include <string>

namespace Kalder {

// What whoever builds the game for players may name: a web site (-DORRIN_SITE_URL) and an address
// for problem reports (-DORRIN_SUPPORT_CONTACT). A plain build has neither and names no address it
// does not have: Options opens the game's own manual, and a problem is reported where the player
// got the game.
class Distribution {
public:
    // Empty when the build names none.
    static std::string SiteUrl();
    static std::string SupportContact();

    // The sentence that asks the player to report a problem, "with" what describes it (a file, or
    // nothing when `with` is empty).
    static std::string ReportRequest(const std::string& with);
};

} // namespace Kalder
