#include "ImageJobs.h"

#include <stdexcept>

namespace Kalder {

void BakeUi(const ImageJob&) { throw std::runtime_error("BakeUi: not written yet"); }

}  // namespace Kalder
