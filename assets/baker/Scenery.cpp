#include "ImageJobs.h"

#include <stdexcept>

namespace Kalder {

void BakeScenery(const ImageJob&) { throw std::runtime_error("BakeScenery: not written yet"); }

}  // namespace Kalder
