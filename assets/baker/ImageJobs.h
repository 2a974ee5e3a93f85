#pragma once
#include "Canvas.h"
#include "Jobs.h"

#include <string>

namespace Kalder {

// Shared by the picture groups: where sources are and how results are written.
class ImageJob {
public:
    ImageJob(const BakePaths& paths, const std::string& group) : paths_(paths), group_(group) {}
    // A source drawing of this group (assets/images/GROUP/NAME.svg), or of another group.
    std::string Svg(const std::string& name) const;
    std::string Svg(const std::string& group, const std::string& name) const;
    // Renders a drawing alone onto a new canvas of the given size.
    Canvas Render(const std::string& name, int w, int h, const std::string& css = "") const;
    void SavePng(const std::string& name, const Canvas& c) const;
    void SaveJpeg(const std::string& name, const Canvas& c, int quality = 90) const;
    // The colour as a JPEG, the alpha as the "_name" grey companion.
    void SaveJpegWithAlpha(const std::string& name, const Canvas& c) const;

private:
    const BakePaths& paths_;
    std::string group_;
};

void BakeAnimals(const ImageJob& job);
void BakeUi(const ImageJob& job);
void BakeBoardPieces(const ImageJob& job);
void BakeArk(const ImageJob& job);
void BakeScenery(const ImageJob& job);
// The application icon at the usual sizes, into icons/ (not loaded through the image list).
void BakeIcon(const ImageJob& job, const BakePaths& paths);

}  // namespace Kalder
