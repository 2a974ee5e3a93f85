#include "ImageJobs.h"

#include <stdexcept>

namespace Kalder {

void BakeBoardPieces(const ImageJob&) { throw std::runtime_error("BakeBoardPieces: not written yet"); }

}  // namespace Kalder
