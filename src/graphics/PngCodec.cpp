// PNG reading and writing through libpng. Errors raised inside libpng jump back here; everything that
// must be freed on that path is held in plain pointers set up before the jump point.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Kalder {

namespace {
struct PngInput {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > in->size - in->pos) png_error(png, "truncated");
    std::memcpy(out, in->data + in->pos, count);
    in->pos += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}
} // namespace

std::unique_ptr<LoadedImage> DecodePng(const uint8_t* data, size_t size) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    PngInput input{data, size, 0};
    LoadedImage* volatile result = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete result;
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &input, ReadBytes);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Only the pixels and their palette and transparency matter here. Every other chunk is skipped
    // unread: libpng would size a buffer from a text or palette-suggestion chunk's declared length
    // before reading it, so a damaged length asked for gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (int64_t(w) * int64_t(h) > kMaxImagePixels) png_error(png, "too large");

    // Palette, low-depth grey and transparency chunks expand to 8-bit RGBA; 16-bit channels are reduced.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected layout");

    result = LoadedImage::Make(int(w), int(h)).release();
    if (!result) png_error(png, "too large");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(result->bits.get() + size_t(y) * w), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::unique_ptr<LoadedImage>(result);
}

bool WritePng(const uint32_t* pixels, int width, int height, const std::string& path) {
    if (!pixels || width <= 0 || height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Pixel words are the bytes red, green, blue, alpha in memory: PNG's RGBA order.
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + size_t(y) * size_t(width)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool WritePng(MemoryImage& image, const std::string& path) {
    const uint32_t* pixels = image.GetBits();
    return WritePng(pixels, image.width, image.height, path);
}

} // namespace Kalder
