#pragma once
#include <string>

namespace Kalder {

// The file:// address of an absolute path, as a browser opens it: every byte outside the
// unreserved characters and "/" is percent-encoded, so spaces, "#" and non-ASCII names survive.
std::string FileUrl(const std::string& absolutePath);

} // namespace Kalder
