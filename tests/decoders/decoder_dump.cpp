// Decodes pictures and Ogg Vorbis files with the decoders its build chose and writes what came out:
// OUT/<file>.raw (RGBA bytes, or interleaved 16-bit little-endian samples) and one line per file in
// OUT/index.txt ("<file> image W H", "<file> sound CHANNELS RATE FRAMES" or "<file> refused WHY").
// Built natively it shows the desktop decoders; built with emcc (wasm_decoders.sh) the web build's.
//   decoder_dump OUT FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/OggDecoder.h"
#include "graphics/ImageLoader.h"

using namespace Kalder;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT FILE...\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    std::ofstream index(out / "index.txt");
    if (!index) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (out / "index.txt").c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = path.filename().string(), extension = path.extension().string();
        std::ofstream raw(out / (name + ".raw"), std::ios::binary);
        if (extension == ".ogg") {
            SoundData sound;
            std::string error;
            if (!DecodeOgg(bytes.data(), bytes.size(), sound, error)) {
                index << name << " refused " << error << "\n";
                continue;
            }
            raw.write(reinterpret_cast<const char*>(sound.bytes.data()), std::streamsize(sound.bytes.size()));
            index << name << " sound " << sound.channels << " " << sound.rate << " " << sound.Frames() << "\n";
        } else {
            auto image = extension == ".png" ? DecodePng(bytes.data(), bytes.size()) : DecodeJpeg(bytes.data(), bytes.size());
            if (!image) {
                index << name << " refused\n";
                continue;
            }
            raw.write(reinterpret_cast<const char*>(image->bits.get()),
                      std::streamsize(size_t(image->width) * size_t(image->height) * 4));
            index << name << " image " << image->width << " " << image->height << "\n";
        }
    }
    return index.good() ? 0 : 1;
}
