// Colour-vision check: how the art looks to players with protanopia, deuteranopia or tritanopia.
//   orrin_bake colourvision RUNTIME SHEET.png OUTDIR
// writes SHEET_protanopia.png, ..._deuteranopia.png and ..._tritanopia.png into OUTDIR, and prints,
// for every pair of animals, how far apart their bodies' colours stay in each kind of vision and how
// much their outlines differ, closest pairs first (the measure is in ColourDistance.h).
#include "Jobs.h"

#include "Canvas.h"
#include "ColourDistance.h"
#include "ImageWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace Kalder {

namespace {

namespace fs = std::filesystem;
namespace cd = ColourDistance;

void WriteSimulated(const Canvas& sheet, int vision, const std::string& path) {
    std::vector<uint8_t> rgba = sheet.ToRgba();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const cd::Rgb c = cd::Simulate(vision, {cd::LinearFromSrgb(rgba[i] / 255.0), cd::LinearFromSrgb(rgba[i + 1] / 255.0),
                                                cd::LinearFromSrgb(rgba[i + 2] / 255.0)});
        rgba[i] = uint8_t(std::lround(cd::SrgbFromLinear(c.r) * 255));
        rgba[i + 1] = uint8_t(std::lround(cd::SrgbFromLinear(c.g) * 255));
        rgba[i + 2] = uint8_t(std::lround(cd::SrgbFromLinear(c.b) * 255));
    }
    ImageWriter::WritePng(path, sheet.Width(), sheet.Height(), rgba);
}

const char* const kAnimals[13] = {"pig",   "lion",  "frog",   "elephant", "cow", "hippo", "zebra",
                                  "monkey", "mouse", "beaver", "gator",    "dog", "cat"};

}  // namespace

void CheckColourVision(const std::string& runtime, const std::string& sheetPath, const std::string& outDir) {
    fs::create_directories(outDir);
    const Canvas sheet = Canvas::FromPng(sheetPath);
    const std::string stem = fs::path(sheetPath).stem().string();
    for (int v = cd::Protanopia; v < cd::VisionCount; ++v)
        WriteSimulated(sheet, v, outDir + "/" + stem + "_" + cd::VisionName(v) + ".png");

    // The resting row of the animal sheet, pair by pair.
    const Canvas animals = Canvas::FromPng(runtime + "/images/animals.png");
    const std::vector<uint8_t> rgba = animals.ToRgba();
    std::vector<cd::AnimalLook> looks;
    for (int a = 0; a < 13; ++a) looks.push_back(cd::MeasureAnimal(rgba.data(), animals.Width(), a * 50, 0, 50));
    std::printf("CIEDE2000 difference of the mean body colours; shape = 1 - overlap of the outlines.\n"
                "A pair needs %.0f in every vision, or %.0f when its shapes differ by %.2f or more.\n\n",
                cd::kApartDeltaE, cd::kApartDeltaEByShape, cd::kShapeApart);
    std::printf("%-16s %7s %7s %7s %7s %6s %6s  %s\n", "pair", "normal", "protan", "deutan", "tritan", "shape",
                "needs", "margin");
    for (const cd::PairVerdict& p : cd::JudgePairs(looks)) {
        const std::string name = std::string(kAnimals[p.a]) + "/" + kAnimals[p.b];
        std::printf("%-16s %7.1f %7.1f %7.1f %7.1f %6.2f %6.0f  %+6.1f %s\n", name.c_str(), p.deltaE[0], p.deltaE[1],
                    p.deltaE[2], p.deltaE[3], p.silhouette, p.needed, p.Margin(), p.Apart() ? "" : "TOO CLOSE");
    }
}

}  // namespace Kalder
