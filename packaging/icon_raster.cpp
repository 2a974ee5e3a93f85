// Rasterises the game's SVG icon to a square PNG of the given size, for the hicolor icon theme:
//   orrin_icon_raster <icon.svg> <size> <out.png>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s icon.svg size out.png\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, so such a size fails the range check and is
    // refused with status 2, the same status as a wrong argument count.
    int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[2]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error->message : "cannot read");
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // The viewport is the whole square surface, so the document is drawn to fill size by size
    // pixels.
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    // The context is released before the surface is written; the surface still holds the drawn
    // pixels.
    cairo_destroy(cr);
    int result = 0;
    if (!drawn) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error->message : "cannot draw");
        result = 1;
    } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
        result = 1;
    }
    // Every path after the surface was created reaches here, so the surface and the SVG handle are
    // both released whatever the result.
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return result;
}
