#pragma once
#include <string>
#include <vector>

namespace Kalder {

// Where a job reads its sources and writes its results.
struct BakePaths {
    std::string assets;   // the assets/ source folder
    std::string runtime;  // the folder beside the executable: images/, sounds/, music/, data/
};

// Each job bakes one group of outputs; CMake runs one command per job, so only groups whose
// sources changed are baked again.
void BakeImageGroup(const std::string& group, const BakePaths& paths);
void BakeSounds(const std::vector<std::string>& names, const BakePaths& paths);
void BakeSong(const std::string& name, const BakePaths& paths);
void BakeContactSheet(const BakePaths& paths, const std::string& outPath);
// Writes the sheet as seen with each kind of colour blindness, and prints how far apart every pair
// of animals stays in each.
void CheckColourVision(const std::string& runtime, const std::string& sheetPath, const std::string& outDir);

}  // namespace Kalder
