#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kalder {

class Canvas;

// Writes pictures the game's readers accept: 8-bit non-interlaced PNG without time or text
// chunks, and baseline RGB JPEG without EXIF, so that a bake is byte-identical every time.
namespace ImageWriter {

enum class PngKind { Rgba, Rgb, Grey };

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              PngKind kind = PngKind::Rgba);
void WritePng(const std::string& path, const Canvas& canvas, PngKind kind = PngKind::Rgba);
// The colour only; alpha is dropped (composited over black when it is not opaque).
void WriteJpeg(const std::string& path, const Canvas& canvas, int quality = 90);
// The alpha channel as an 8-bit grey PNG: the companion the image loader merges as alpha.
void WriteAlphaCompanion(const std::string& path, const Canvas& canvas);

}  // namespace ImageWriter
}  // namespace Kalder
