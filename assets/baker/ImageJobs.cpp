/*
 * Gives each picture group its source paths and output writers, and dispatches a group name to its
 * bake function. Sources are read as images/GROUP/NAME.svg under paths_.assets. Results go to
 * images/ under paths_.runtime, except the icon, which goes to icons/.
 */
#include "ImageJobs.h"

#include "ImageWriter.h"

#include <filesystem>
#include <stdexcept>

namespace Kalder {

std::string ImageJob::Svg(const std::string& name) const { return Svg(group_, name); }

std::string ImageJob::Svg(const std::string& group, const std::string& name) const {
    return paths_.assets + "/images/" + group + "/" + name + ".svg";
}

Canvas ImageJob::Render(const std::string& name, int w, int h, const std::string& css) const {
    Canvas c(w, h);
    c.DrawSvg(Svg(name), 0, 0, w, h, css);
    return c;
}

void ImageJob::SavePng(const std::string& name, const Canvas& c) const {
    ImageWriter::WritePng(paths_.runtime + "/images/" + name + ".png", c);
}

void ImageJob::SaveJpeg(const std::string& name, const Canvas& c, int quality) const {
    ImageWriter::WriteJpeg(paths_.runtime + "/images/" + name + ".jpg", c, quality);
}

void ImageJob::SaveJpegWithAlpha(const std::string& name, const Canvas& c) const {
    // Writes the colour at quality 92, then the alpha as a grey PNG whose name starts with an
    // underscore.
    ImageWriter::WriteJpeg(paths_.runtime + "/images/" + name + ".jpg", c, 92);
    ImageWriter::WriteAlphaCompanion(paths_.runtime + "/images/_" + name + ".png", c);
}

void BakeImageGroup(const std::string& group, const BakePaths& paths) {
    ImageJob job(paths, group);
    // Each known name maps to one bake function; any other name throws.
    if (group == "animals") BakeAnimals(job);
    else if (group == "ui") BakeUi(job);
    else if (group == "board") BakeBoardPieces(job);
    else if (group == "ark") BakeArk(job);
    else if (group == "scenery") BakeScenery(job);
    else if (group == "icon") BakeIcon(job, paths);
    else throw std::runtime_error("unknown picture group " + group);
}

void BakeIcon(const ImageJob& job, const BakePaths& paths) {
    std::filesystem::create_directories(paths.runtime + "/icons");
    // Writes one PNG per size, each rendered directly from the svg at that size.
    for (int size : {16, 32, 48, 64, 128, 256})
        ImageWriter::WritePng(paths.runtime + "/icons/orrinsdor-" + std::to_string(size) + ".png",
                              job.Render("icon", size, size));
}

}  // namespace Kalder
