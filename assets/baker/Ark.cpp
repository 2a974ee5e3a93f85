#include "ImageJobs.h"

#include <cmath>
#include <string>
#include <vector>

namespace Kalder {

namespace {

// A pose of the hero: which arm drawings, face, eyes and legs show.
struct Pose {
    const char* name;
    const char* left;   // l-rest, l-clip, l-watch
    const char* right;  // r-rest, r-pen-a...
    bool sad = false, shut = false;
    const char* legs = "stand";
    const char* extra = nullptr;  // watch-a, watch-b
};

std::string PoseCss(const Pose& p) {
    std::string css = ".l-rest,.r-rest,.stand,.watch-a{display:none}";
    std::vector<std::string> show = {p.left, p.right, p.legs};
    if (p.extra) show.push_back(p.extra);
    for (const std::string& s : show) css += "." + s + "{display:inline}";
    if (p.sad) css += ".happy{display:none}.sad{display:inline}";
    if (p.shut) css += ".open{display:none}.shut{display:inline}";
    return css;
}

}  // namespace

void BakeArk(const ImageJob& job) {
    // The ramp rises like a drawbridge about its hinge on the sill, then the door shuts.
    const double hingeX = 62, hingeY = 142;
    const double angles[] = {0, 28, 56, 84};
    for (int f = 0; f < 5; ++f) {
        Canvas c(168, 172);
        bool shut = f == 4;
        c.DrawSvg(job.Svg("ark"), 0, 0, 168, 172,
                  std::string("#ramp{display:none}") + (shut ? ".doorclosed{display:inline}" : ""));
        if (!shut) c.DrawSvgLayer(job.Svg("ark"), "#ramp", 0, 0, 168, 172, hingeX, hingeY, angles[f]);
        job.SavePng("arkramp_" + std::to_string(f + 1), c);
    }

    const Pose idle[] = {
        {"orrin_happy_clip1", "l-clip", "r-pen-a"},
        {"orrin_happy_clip2", "l-clip", "r-pen-c"},
        {"orrin_happy_itch1", "l-rest", "r-itch-a"},
        {"orrin_happy_itch2", "l-rest", "r-itch-b", false, true},
        {"orrin_happy_still1", "l-rest", "r-rest"},
        {"orrin_happy_still2", "l-rest", "r-rest", false, true},
        {"orrin_sad_clip1", "l-clip", "r-pen-a", true},
        {"orrin_sad_clip2", "l-clip", "r-pen-b", true},
        {"orrin_sad_clip3", "l-clip", "r-pen-c", true},
        {"orrin_sad_point1", "l-rest", "r-point-a", true},
        {"orrin_sad_point2", "l-rest", "r-point-b", true},
        {"orrin_sad_still1", "l-rest", "r-rest", true},
        {"orrin_sad_still2", "l-rest", "r-rest", true, true},
        {"orrin_sad_watch1", "l-watch", "r-watch", true, false, "stand", "watch-a"},
        {"orrin_sad_watch2", "l-watch", "r-watch", true, false, "stand", "watch-b"},
    };
    for (const Pose& p : idle) job.SavePng(p.name, job.Render("hero", 48, 64, PoseCss(p)));

    // Climbing: the feet follow the ramp (local coordinates, the picture's origin at (9,78))
    // from the ground at the ramp's foot up to the sill, then into the doorway.
    for (int f = 1; f <= 10; ++f) {
        double footX = 28 + (f - 1) * (82.0 - 28) / 9;
        double footY = footX <= 62 ? 142 + (62 - footX) * 0.42 : 142;
        if (f == 1) footY = 165;
        Pose p{"", "l-rest", f == 10 ? "r-wave" : "r-rest"};
        p.legs = f == 1 || f == 10 ? "stand" : (f % 2 ? "step-a" : "step-b");
        Canvas c(100, 88);
        c.DrawSvg(job.Svg("hero"), footX - 24 - 9, footY - 64 - 78, 48, 64, PoseCss(p));
        job.SavePng("orrin_ascend" + std::to_string(f), c);
    }
}

}  // namespace Kalder
