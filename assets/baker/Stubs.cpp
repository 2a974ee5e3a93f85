/*
 * BakeSong always throws, so every song job reports an error.
 */
#include "Jobs.h"

#include <stdexcept>

namespace Kalder {
void BakeSong(const std::string&, const BakePaths&) { throw std::runtime_error("songs: not yet"); }
}  // namespace Kalder
