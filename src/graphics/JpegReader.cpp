// JPEG decoding through the IJG interface (libjpeg-turbo). Library errors jump back to the decoder.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

#include "graphics/ImageLoader.h"

namespace Kalder {

namespace {
struct ErrorManager {
    // Kept first so the library's err pointer, which points at base, can be cast back to the whole
    // struct to reach the jump buffer.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces the library's fatal-error exit: control returns to the setjmp in DecodeJpeg, and the
// decode yields null.
[[noreturn]] void OnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message); // formatted as the library would, never shown
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
// Warnings and trace messages are dropped.
void OnMessage(j_common_ptr, int) {}
} // namespace

std::unique_ptr<LoadedImage> DecodeJpeg(const uint8_t* data, size_t size) {
    // Only data starting with the JPEG start-of-image marker is handed to the library.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return nullptr;
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    // Volatile, so the cleanup after longjmp sees the values these held when the error struck.
    LoadedImage* volatile result = nullptr;
    JSAMPLE* volatile line = nullptr;
    if (setjmp(errors.jump)) {
        delete result;
        delete[] line;
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    // Caps the library's working memory at 256 MB.
    info.mem->max_memory_to_use = long(256) << 20;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked on the header, before any pixel memory is taken; failing here goes through the same
    // cleanup as a library error.
    if (info.image_width > unsigned(kMaxImageSide) || info.image_height > unsigned(kMaxImageSide) ||
        int64_t(info.image_width) * info.image_height > kMaxImagePixels)
        std::longjmp(errors.jump, 1);
    // Greyscale stays one sample per pixel and is widened below; everything else decodes to RGB.
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;
    else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    else
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height), comps = info.output_components;
    result = LoadedImage::Make(w, h).release();
    // Only 1, 3 or 4 components are converted below; any other count is abandoned through the
    // error path.
    if (!result || (comps != 1 && comps != 3 && comps != 4)) std::longjmp(errors.jump, 1);
    line = new JSAMPLE[size_t(w) * size_t(comps)];
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {line};
        // A short read stops the loop, and the rows not reached stay transparent black.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint32_t* out = result->bits.get() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const JSAMPLE* s = line + size_t(x) * size_t(comps);
            uint32_t r, g, b;
            if (comps == 1) {
                r = g = b = s[0];
            } else if (comps == 3) {
                r = s[0], g = s[1], b = s[2];
            } else { // Adobe CMYK is stored inverted: each channel times the inverted black
                r = uint32_t(s[0]) * s[3] / 255, g = uint32_t(s[1]) * s[3] / 255, b = uint32_t(s[2]) * s[3] / 255;
            }
            // Packed with red low and alpha high, fully opaque.
            out[x] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] line;
    return std::unique_ptr<LoadedImage>(result);
}

} // namespace Kalder
