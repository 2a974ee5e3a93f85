#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kalder {

// Reads a file (either separator accepted) into memory; false when missing, unreadable or larger than
// the image size cap.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

} // namespace Kalder
