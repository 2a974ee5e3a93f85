// Font descriptors: any bytes must give a font that measures and draws without crashing. Glyph
// sheets are stood in for by one small image, so every image-map path is reached without files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "fonts/FontData.h"
#include "fonts/FontErrorHook.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        SetFontErrorHook([](const std::string&, const std::string&) {});
        FontData::SetImageLoader([](const std::string&) -> std::unique_ptr<Image> {
            auto image = std::make_unique<MemoryImage>();
            image->Create(64, 32);
            return image;
        });
        return true;
    }();
    (void)setUp;
    static const std::string path = "/tmp/orrin_descriptor_fuzz_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ImageFont font(path);
    const std::string sample = "The quick brown fox, 0123456789 ^FF0000^!";
    font.StringWidth(sample);
    MemoryImage canvas;
    canvas.Create(64, 32);
    Graphics g(&canvas);
    font.DrawString(g, 2, 20, sample, Color::White, g.GetClipRect());
    font.AddTag("bold");
    font.SetPointSize(font.GetPointSize() / 2 + 1);
    font.StringWidth(sample);
    auto copy = font.Duplicate();
    copy->DrawString(g, 0, 10, sample, Color(10, 20, 30, 128), g.GetClipRect());
    return 0;
}
