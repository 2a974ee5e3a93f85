// The asset baker: turns the editable sources in assets/ into the files the game loads.
//   orrin_bake images GROUP ASSETS RUNTIME
//   orrin_bake font NAME ASSETS RUNTIME
//   orrin_bake sounds ASSETS RUNTIME NAME...
//   orrin_bake song NAME ASSETS RUNTIME
//   orrin_bake contact ASSETS RUNTIME OUT.png
//   orrin_bake colourvision RUNTIME SHEET.png OUTDIR
#include "FontBaker.h"
#include "Jobs.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() < 3) throw std::runtime_error("usage: orrin_bake JOB ... ASSETS RUNTIME");
        const std::string& job = args[0];
        if (job == "colourvision") {
            if (args.size() < 4) throw std::runtime_error("usage: orrin_bake colourvision RUNTIME SHEET.png OUTDIR");
            Kalder::CheckColourVision(args[1], args[2], args[3]);
            return 0;
        }
        Kalder::BakePaths paths;
        if (job == "sounds" || job == "contact") {
            paths = {args[1], args[2]};
        } else {
            if (args.size() < 4) throw std::runtime_error("usage: orrin_bake " + job + " NAME ASSETS RUNTIME");
            paths = {args[2], args[3]};
        }
        for (const char* sub : {"images", "sounds", "music", "data"})
            std::filesystem::create_directories(paths.runtime + "/" + sub);
        if (job == "images") {
            Kalder::BakeImageGroup(args[1], paths);
        } else if (job == "font") {
            Kalder::BakeFont(paths.assets + "/fonts/" + args[1] + ".font", paths.runtime + "/data");
        } else if (job == "sounds") {
            Kalder::BakeSounds(std::vector<std::string>(args.begin() + 3, args.end()), paths);
        } else if (job == "song") {
            Kalder::BakeSong(args[1], paths);
        } else if (job == "contact") {
            if (args.size() < 4) throw std::runtime_error("usage: orrin_bake contact ASSETS RUNTIME OUT.png");
            Kalder::BakeContactSheet(paths, args[3]);
        } else {
            throw std::runtime_error("unknown job " + job);
        }
    } catch (const std::exception& e) {
        std::cerr << "orrin_bake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
