#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kalder {

// A straight (not premultiplied) colour with components 0..1, as the recipes write them.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgba Hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
};

// An RGBA picture held in a cairo image surface, with the few drawing and filtering operations
// the picture recipes need. Pixels are premultiplied inside (cairo's format) and straight on the
// way out, so the writers see ordinary RGBA.
class Canvas {
public:
    Canvas(int width, int height);
    // A canvas holding a PNG file; throws when it cannot be read.
    static Canvas FromPng(const std::string& path);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_surface_t* Surface() const { return surface_; }
    // A fresh cairo context on the surface; the caller destroys it.
    cairo_t* NewContext() const;

    // Renders an SVG file scaled into the box (x, y, w, h), keeping its aspect ratio. Extra CSS,
    // appended after the file's own styles, switches optional parts (blinking eyes, worried face).
    // A rotation (degrees, about the box centre) is applied to the vector drawing itself.
    void DrawSvg(const std::string& path, double x, double y, double w, double h, const std::string& css = "",
                 double rotateDegrees = 0.0);
    // Renders one element (by id, e.g. "#tail") of an SVG laid out in the box as DrawSvg would,
    // rotated by degrees about the pivot (canvas coordinates).
    void DrawSvgLayer(const std::string& path, const std::string& id, double x, double y, double w, double h,
                      double pivotX, double pivotY, double rotateDegrees, const std::string& css = "");
    // Draws another canvas with its top-left at (x, y), scaled about its centre and rotated by
    // degrees about its centre, at the given opacity.
    void DrawCanvas(const Canvas& src, double x, double y, double opacity = 1.0, double scale = 1.0,
                    double rotateDegrees = 0.0);
    // Draws the rectangle (sx, sy, w, h) of src at (x, y) unscaled.
    void Blit(const Canvas& src, int sx, int sy, int w, int h, int x, int y);
    void Fill(Rgba colour);
    void FillRect(double x, double y, double w, double h, Rgba colour);

    // Straight RGBA of one pixel, and writes of one.
    void GetPixel(int x, int y, uint8_t rgba[4]) const;
    void SetPixel(int x, int y, const uint8_t rgba[4]);
    // The whole picture as straight RGBA rows.
    std::vector<uint8_t> ToRgba() const;
    void FromRgba(const std::vector<uint8_t>& rgba);

    // Effects built on the alpha channel: a soft, grown copy of the shape in one colour (glows,
    // shadows, outlines). grow dilates by that many pixels first, blur softens afterwards.
    Canvas Halo(double grow, double blur, Rgba colour) const;
    // Multiplies every pixel's colour (not alpha) by the colour, and alpha by its alpha.
    void Tint(Rgba colour);
    // Blends every visible pixel towards a colour by amount (0..1), keeping alpha.
    void Wash(Rgba colour, double amount);

private:
    int width_, height_;
    cairo_surface_t* surface_;
};

// Separable box blur of a plane of floats, three passes (close to a Gaussian of that radius).
// Grows the shape of a plane of floats by a disc of that radius.
void DilatePlane(std::vector<float>& plane, int width, int height, double radius);
void BlurPlane(std::vector<float>& plane, int width, int height, double radius);

}  // namespace Kalder
