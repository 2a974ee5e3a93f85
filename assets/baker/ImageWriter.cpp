/*
 * Writes 8-bit image files with libpng and libjpeg, from RGBA byte buffers or from a Canvas
 * through its ToRgba. Every input is four bytes per pixel. WritePng keeps or drops channels
 * according to PngKind, WriteJpeg folds alpha into the colour, and WriteAlphaCompanion stores the
 * alpha as a grey PNG. OpenForWrite opens each file, and the unique_ptr closes it when the writer
 * returns or throws.
 */
#include "ImageWriter.h"

#include "Canvas.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Kalder::ImageWriter {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenForWrite(const std::string& path) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    return f;
}

}  // namespace

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, PngKind kind) {
    File f = OpenForWrite(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the structs are freed and the error becomes an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png error writing " + path);
    }
    png_init_io(png, f.get());
    // Channels kept per pixel: 4 for Rgba, 3 for Rgb and 1 for Grey.
    int channels = kind == PngKind::Rgba ? 4 : kind == PngKind::Rgb ? 3 : 1;
    int colourType = kind == PngKind::Rgba ? PNG_COLOR_TYPE_RGBA : kind == PngKind::Rgb ? PNG_COLOR_TYPE_RGB
                                                                                       : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * channels);
    for (int y = 0; y < height; ++y) {
        // Source rows are always 4 bytes per pixel, whatever kind is written.
        const uint8_t* src = &rgba[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            if (kind == PngKind::Grey) {
                // Grey takes the first (red) byte of each pixel.
                row[x] = src[x * 4];
            } else {
                for (int c = 0; c < channels; ++c) row[size_t(x) * channels + c] = src[x * 4 + c];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void WritePng(const std::string& path, const Canvas& canvas, PngKind kind) {
    WritePng(path, canvas.Width(), canvas.Height(), canvas.ToRgba(), kind);
}

void WriteJpeg(const std::string& path, const Canvas& canvas, int quality) {
    std::vector<uint8_t> rgba = canvas.ToRgba();
    File f = OpenForWrite(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = canvas.Width();
    cinfo.image_height = canvas.Height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(canvas.Width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = &rgba[size_t(cinfo.next_scanline) * canvas.Width() * 4];
        // Colour is multiplied by alpha, as if drawn over black: red 200 at alpha 128 becomes 200
        // × 128 / 255 = 100.
        for (int x = 0; x < canvas.Width(); ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = uint8_t(src[x * 4 + c] * src[x * 4 + 3] / 255);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void WriteAlphaCompanion(const std::string& path, const Canvas& canvas) {
    std::vector<uint8_t> rgba = canvas.ToRgba();
    // Copies alpha into the red byte, which is the byte the Grey PNG keeps.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3];
    WritePng(path, canvas.Width(), canvas.Height(), rgba, PngKind::Grey);
}

}  // namespace Kalder::ImageWriter
