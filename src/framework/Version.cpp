#include "framework/Version.h"

namespace Kalder {

// ORRIN_VERSION is given to this file alone (src/framework/CMakeLists.txt).
const char* GameVersion() { return ORRIN_VERSION; }

} // namespace Kalder
