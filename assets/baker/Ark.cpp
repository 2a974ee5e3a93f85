#include "ImageJobs.h"

#include <stdexcept>

namespace Kalder {

void BakeArk(const ImageJob&) { throw std::runtime_error("BakeArk: not written yet"); }

}  // namespace Kalder
