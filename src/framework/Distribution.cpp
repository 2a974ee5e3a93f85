/*
 * Returns the site and contact the build names, and builds the report request from the contact.
 */
#include "framework/Distribution.h"

namespace Kalder {

// ORRIN_SITE_URL and ORRIN_SUPPORT_CONTACT are given to this file alone (src/framework/CMakeLists.txt).
std::string Distribution::SiteUrl() { return ORRIN_SITE_URL; }
std::string Distribution::SupportContact() { return ORRIN_SUPPORT_CONTACT; }

// Example: with no contact and `with` "the log", the result reads "Please report this problem
// where you got the game, with the log, so that it can be fixed."
std::string Distribution::ReportRequest(const std::string& with) {
    const std::string contact = SupportContact();
    std::string text = contact.empty() ? "Please report this problem where you got the game"
                                       : "Please report this problem to " + contact;
    if (!with.empty()) text += ", with " + with;
    return text + ", so that it can be fixed.";
}

} // namespace Kalder
