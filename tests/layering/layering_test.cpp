// The layers of src/: every folder may include itself and the folders below it, only the
// platform layer may see the operating system, only its SDL backend SDL (so that a build
// without that backend needs no SDL), and only its web backend emscripten.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// platform <- graphics <- fonts <- framework <- board <- game, and audio <- framework. A
// subfolder (src/platform/sdl) belongs to its parent; files directly in src/ (main.cpp) may use all.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"graphics", {"graphics", "platform"}},
    {"fonts", {"fonts", "graphics", "platform"}},
    {"audio", {"audio", "platform"}},
    {"framework", {"framework", "fonts", "graphics", "audio", "platform"}},
    {"board", {"board", "framework", "fonts", "graphics", "audio", "platform"}},
    {"game", {"game", "board", "framework", "fonts", "graphics", "audio", "platform"}},
    {"", {"game", "board", "framework", "fonts", "graphics", "audio", "platform"}},
};

// System headers that belong to the platform layer alone: the operating system's own.
bool IsPlatformOnlyHeader(const std::string& header) {
    // A header counts as platform-only when it starts with one of these folders: "sys/stat.h"
    // starts with "sys/", so it is flagged outside src/platform.
    static const char* const kPrefixes[] = {"sys/", "linux/", "alsa/", "netinet/", "arpa/"};
    // These must match whole: "unistd.h" is flagged, but "my/unistd.h" is neither listed nor
    // prefixed, so it passes.
    static const std::set<std::string> kHeaders = {"unistd.h", "fcntl.h",  "dlfcn.h",    "signal.h", "pthread.h",
                                                   "execinfo.h", "ucontext.h", "dirent.h", "poll.h",  "termios.h",
                                                   "pwd.h",    "link.h",   "elf.h",      "sched.h"};
    for (const char* prefix : kPrefixes)
        if (header.rfind(prefix, 0) == 0) return true;
    // Any other bracketed header, such as <vector> or <cmath>, counts as portable and is allowed
    // in every layer.
    return kHeaders.count(header) != 0;
}

// "path:line: what is wrong", one for every include the layers do not allow.
std::vector<std::string> CheckLayers(const fs::path& src) {
    std::vector<std::string> faults;
    // Faults come out in the iterator's order, which the standard leaves unspecified; the tests
    // only compare an empty list or a single fault.
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        // Only .h and .cpp files are read; a .hpp or .inl file is never checked.
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        // The layer is the first folder only when the file sits in one:
        // "platform/sdl/SdlWindow.cpp" gives "platform", while "main.cpp" has a single part and
        // gives "", the key of the top-level rule.
        const std::string layer = std::distance(relative.begin(), relative.end()) > 1 ? relative.begin()->string() : "";
        // Both backends sit inside the platform layer, so they are told apart by path prefix;
        // generic_string uses '/' on every system, so the prefix matches everywhere.
        const bool sdlBackend = relative.generic_string().rfind("platform/sdl/", 0) == 0;
        const bool webBackend = relative.generic_string().rfind("platform/web/", 0) == 0;
        // A folder such as "extra" gives end(). That is reported only at a quoted include, so such
        // a file with nothing but bracketed includes passes.
        const auto rule = kMayInclude.find(layer);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = relative.generic_string() + ":" + std::to_string(number) + ": ";
            std::istringstream words(line);
            std::string directive, target;
            words >> directive;
            // "#  include" reads as the word "#" and then "include", which are joined back;
            // "#include" written solid is already one word.
            if (directive == "#") {
                words >> directive;
                directive = "#" + directive;
            }
            // Only quoted and bracketed names are checked (FreeType names its headers by macro).
            if (directive != "#include" || !(words >> target) || target.size() < 3) continue;
            // Macro includes such as "#include FT_FREETYPE_H" start with neither a quote nor a
            // bracket, so they are skipped.
            if (target.front() != '"' && target.front() != '<') continue;
            // Drops the first and last character, taking them as the delimiters: "<sys/stat.h>"
            // gives "sys/stat.h".
            const std::string header = target.substr(1, target.size() - 2);
            // This runs before quoted and bracketed names are told apart, so "SDL.h" in quotes is
            // caught like <SDL.h>. Any name starting with SDL counts, and the second test also
            // catches a later part starting with it, e.g. "x/SDL_timer.h".
            if (header.rfind("SDL", 0) == 0 || header.find("/SDL") != std::string::npos) {
                if (!sdlBackend) faults.push_back(where + header + " is for src/platform/sdl only");
                // Continuing here gives one fault per SDL include, so it is not judged again by
                // the layer rules.
                continue;
            }
            // Only a leading "emscripten" counts, which covers both "emscripten.h" and
            // "emscripten/html5.h".
            if (header.rfind("emscripten", 0) == 0) {
                if (!webBackend) faults.push_back(where + header + " is for src/platform/web only");
                continue;
            }
            // Bracketed headers skip the folder rules and can fail only as system headers. Files
            // in platform/sdl have layer "platform", so <unistd.h> is allowed there.
            if (target.front() == '<') {
                if (layer != "platform" && IsPlatformOnlyHeader(header))
                    faults.push_back(where + "<" + header + "> is for src/platform only");
                continue;
            }
            // Only the first part of the path matters: "platform/web/WebBackend.h" gives
            // "platform", so game/web may include it.
            const size_t slash = header.find('/');
            const std::string folder = slash == std::string::npos ? "" : header.substr(0, slash);
            // Each include gets at most one fault, the first that applies: the source folder has
            // no layer, the name has no folder, the target folder has no layer, and only then the
            // layer rule itself.
            if (rule == kMayInclude.end())
                faults.push_back(where + "src/" + layer + " is in no layer");
            else if (folder.empty())
                faults.push_back(where + "\"" + header + "\" names no folder");
            else if (!kMayInclude.count(folder))
                faults.push_back(where + "\"" + header + "\" is in no layer");
            else if (!rule->second.count(folder))
                faults.push_back(where + "\"" + header + "\": " + (layer.empty() ? "src" : layer) + " may not include " +
                                 folder);
        }
    }
    return faults;
}

// Puts each fault on its own line for the failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(Layering, EveryIncludeOfTheGameKeepsToItsLayer) {
    const fs::path src = fs::path(ORRIN_SOURCE_DIR) / "src";
    // This makes sure the walk covers the real tree. A wrong but existing folder with no sources
    // would give no faults and pass quietly.
    ASSERT_TRUE(fs::is_directory(src / "platform")) << src;
    const std::vector<std::string> faults = CheckLayers(src);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A scratch src/ with one file, so that each rule is seen to bite.
class LayeringFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep this scratch folder apart from parallel runs and
        // from the other tests of this fixture.
        root = fs::temp_directory_path() / ("orrin-layers-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run of the same name left behind.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Writes one file under root, creating its folders, and then checks the whole scratch tree.
    // Earlier files stay unless root is cleared, so their faults would show up here too.
    std::vector<std::string> Check(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, before
        // CheckLayers reads the file.
        std::ofstream(root / file) << text;
        return CheckLayers(root);
    }
    fs::path root;
};

TEST_F(LayeringFixture, AllowedIncludesPass) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"graphics/Image.cpp", "#include \"graphics/Image.h\"\n#include \"platform/Files.h\"\n"},
        {"audio/Mixer.cpp", "#include \"platform/Clock.h\"\n#include <vector>\n"},
        {"board/Board.cpp", "#include \"framework/Widget.h\"\n#include \"audio/Mixer.h\"\n"},
        {"game/OrrinApp.cpp", "#include \"board/Board.h\"\n#include \"fonts/ImageFont.h\"\n"},
        {"main.cpp", "#include \"game/OrrinApp.h\"\n#include \"framework/AppOptions.h\"\n"},
        {"platform/sdl/SdlWindow.cpp", "#include <SDL.h>\n#include <unistd.h>\n#include \"platform/Window.h\"\n"},
        {"platform/web/WebWindow.cpp", "#include <emscripten.h>\n#include <emscripten/html5.h>\n"},
        {"game/web/WebPage.cpp", "#include \"platform/web/WebBackend.h\"\n#include \"game/OrrinApp.h\"\n"},
    };
    for (const auto& c : cases) {
        // Without this, a file from an earlier case would stay in the tree and be checked again.
        fs::remove_all(root);
        // gtest evaluates the streamed message only on failure; the second Check rewrites the same
        // file, so it prints the same faults.
        EXPECT_TRUE(Check(c.file, c.text).empty()) << c.file << "\n" << Joined(Check(c.file, c.text));
    }
}

TEST_F(LayeringFixture, EachForbiddenIncludeIsNamedWithItsLine) {
    const struct {
        const char* file;
        const char* text;
        const char* fault;
    } cases[] = {
        {"graphics/Image.cpp", "// ok\n#include \"fonts/Font.h\"\n", "graphics/Image.cpp:2: \"fonts/Font.h\": graphics may not include fonts"},
        {"platform/sdl/Audio.cpp", "#include \"audio/Mixer.h\"\n", "platform/sdl/Audio.cpp:1: \"audio/Mixer.h\": platform may not include audio"},
        {"audio/Mixer.cpp", "#include \"graphics/Image.h\"\n", "audio/Mixer.cpp:1: \"graphics/Image.h\": audio may not include graphics"},
        {"fonts/Font.h", "#  include \"audio/Mixer.h\"\n", "fonts/Font.h:1: \"audio/Mixer.h\": fonts may not include audio"},
        {"framework/Widget.cpp", "#include \"board/Board.h\"\n", "framework/Widget.cpp:1: \"board/Board.h\": framework may not include board"},
        {"board/Board.cpp", "#include \"game/OrrinApp.h\"\n", "board/Board.cpp:1: \"game/OrrinApp.h\": board may not include game"},
        {"board/Board.cpp", "#include \"Board.h\"\n", "board/Board.cpp:1: \"Board.h\" names no folder"},
        {"board/Board.cpp", "#include \"tools/Thing.h\"\n", "board/Board.cpp:1: \"tools/Thing.h\" is in no layer"},
        {"extra/Thing.cpp", "#include \"platform/Files.h\"\n", "extra/Thing.cpp:1: src/extra is in no layer"},
        {"graphics/Display.cpp", "#include <SDL.h>\n", "graphics/Display.cpp:1: SDL.h is for src/platform/sdl only"},
        {"platform/Clock.cpp", "#include <SDL2/SDL_timer.h>\n", "platform/Clock.cpp:1: SDL2/SDL_timer.h is for src/platform/sdl only"},
        {"platform/null/NullWindow.cpp", "#include \"SDL.h\"\n", "platform/null/NullWindow.cpp:1: SDL.h is for src/platform/sdl only"},
        {"game/Save.cpp", "#include <sys/stat.h>\n", "game/Save.cpp:1: <sys/stat.h> is for src/platform only"},
        {"main.cpp", "#include <unistd.h>\n", "main.cpp:1: <unistd.h> is for src/platform only"},
        {"game/web/WebPage.cpp", "#include <emscripten.h>\n", "game/web/WebPage.cpp:1: emscripten.h is for src/platform/web only"},
        {"platform/Files.cpp", "#include <emscripten/html5.h>\n", "platform/Files.cpp:1: emscripten/html5.h is for src/platform/web only"},
        {"platform/sdl/SdlAudio.cpp", "#include \"emscripten.h\"\n", "platform/sdl/SdlAudio.cpp:1: emscripten.h is for src/platform/web only"},
    };
    for (const auto& c : cases) {
        // Clearing root keeps each case to exactly its own file's single fault. For example, a
        // leftover board/Board.cpp would otherwise add its fault to the next case.
        fs::remove_all(root);
        EXPECT_EQ(Check(c.file, c.text), std::vector<std::string>{c.fault}) << c.file;
    }
}

} // namespace
