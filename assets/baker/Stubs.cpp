#include "Jobs.h"

#include <stdexcept>

namespace Kalder {
void BakeSounds(const std::vector<std::string>&, const BakePaths&) { throw std::runtime_error("sounds: not yet"); }
void BakeSong(const std::string&, const BakePaths&) { throw std::runtime_error("songs: not yet"); }
}  // namespace Kalder
