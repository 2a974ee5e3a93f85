/*
 * Implements Canvas on a cairo ARGB32 image surface. Each drawing call opens a fresh context,
 * draws, destroys it and flushes the surface, so direct pixel access afterwards sees finished
 * work. GetPixel and SetPixel convert between cairo's premultiplied 32-bit words and straight RGBA
 * bytes. ToRgba and FromRgba walk every pixel through them, and Halo, Tint and Wash are
 * read-modify-write round trips over those arrays. A canvas owns its surface and can only be
 * moved; failures from file reading, cairo and librsvg become std::runtime_error.
 */
#include "Canvas.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Kalder {

namespace {

// Reads the whole file as raw bytes and throws if it cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rounds first, then clamps, so -3.2 gives 0 and 255.6 gives 255.
uint8_t Clamp8(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// cairo reports a failed load through the surface status rather than a null pointer. Painting into
// a new canvas makes the result ARGB32 whatever format the PNG loaded as.
Canvas Canvas::FromPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + path);
    }
    Canvas c(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = c.NewContext();
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return c;
}

// A surface that cairo could not create, for example because of an invalid size, throws here, so a
// constructed canvas always has a usable surface.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make a canvas");
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left holding a null surface, so its destructor skips cairo_surface_destroy and the
// surface is freed only once.
Canvas::Canvas(Canvas&& other) noexcept : width_(other.width_), height_(other.height_), surface_(other.surface_) {
    other.surface_ = nullptr;
}

// The self-move check keeps the surface from being destroyed and then kept.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = other.surface_;
        other.surface_ = nullptr;
    }
    return *this;
}

// Each context starts with an identity transform, so transforms never carry over between drawing
// calls.
cairo_t* Canvas::NewContext() const { return cairo_create(surface_); }

namespace {

// The CSS goes in just before the last closing svg tag, after the file's own styles, so
// equal-specificity rules such as ".open{display:none}" win by cascade order. Empty CSS leaves the
// text untouched.
RsvgHandle* OpenSvg(const std::string& path, const std::string& css) {
    std::string text = ReadFile(path);
    if (!css.empty()) {
        size_t end = text.rfind("</svg>");
        if (end == std::string::npos) throw std::runtime_error(path + ": no closing svg tag");
        text.insert(end, "<style>" + css + "</style>\n");
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(path + ": " + message);
    }
    return handle;
}

// Frees the GError before throwing, so a failed librsvg call leaks nothing.
void Check(gboolean ok, GError* error, const std::string& what) {
    if (ok) return;
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error(what + ": " + message);
}

}  // namespace

void Canvas::DrawSvg(const std::string& path, double x, double y, double w, double h, const std::string& css,
                     double rotateDegrees) {
    RsvgHandle* handle = OpenSvg(path, css);
    cairo_t* cr = NewContext();
    // A zero angle skips the transform entirely; otherwise the turn is about the box centre, (x +
    // w/2, y + h/2).
    if (rotateDegrees != 0.0) {
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_rotate(cr, rotateDegrees * M_PI / 180.0);
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
    }
    // librsvg fits the whole document into this viewport, which sets the scale.
    RsvgRectangle viewport{x, y, w, h};
    GError* error = nullptr;
    gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and handle are released before Check can throw, so a failed render leaks
    // neither.
    cairo_destroy(cr);
    g_object_unref(handle);
    Check(ok, error, path);
    // Flushing lets later direct pixel reads (ToRgba, Halo) see what cairo drew.
    cairo_surface_flush(surface_);
}

void Canvas::DrawSvgLayer(const std::string& path, const std::string& id, double x, double y, double w, double h,
                          double pivotX, double pivotY, double rotateDegrees, const std::string& css) {
    RsvgHandle* handle = OpenSvg(path, css);
    cairo_t* cr = NewContext();
    // Unlike DrawSvg, the pivot is in canvas coordinates and the rotation is always applied; zero
    // degrees is the identity.
    cairo_translate(cr, pivotX, pivotY);
    cairo_rotate(cr, rotateDegrees * M_PI / 180.0);
    cairo_translate(cr, -pivotX, -pivotY);
    RsvgRectangle viewport{x, y, w, h};
    GError* error = nullptr;
    gboolean ok = rsvg_handle_render_layer(handle, cr, id.c_str(), &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    Check(ok, error, path + " " + id);
    cairo_surface_flush(surface_);
}

void Canvas::DrawCanvas(const Canvas& src, double x, double y, double opacity, double scale, double rotateDegrees) {
    cairo_t* cr = NewContext();
    // The order is: move to the destination centre, rotate, scale, then step back half the source
    // size. For example, a 50x50 source at (0,0) with scale 0.5 covers 12.5..37.5 on both axes.
    double cx = x + src.Width() / 2.0, cy = y + src.Height() / 2.0;
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotateDegrees * M_PI / 180.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -src.Width() / 2.0, -src.Height() / 2.0);
    cairo_set_source_surface(cr, src.Surface(), 0, 0);
    // GOOD filtering smooths scaled, rotated or fractionally placed copies.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, opacity);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Canvas::Blit(const Canvas& src, int sx, int sy, int w, int h, int x, int y) {
    cairo_t* cr = NewContext();
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Offsetting the source by (x - sx, y - sy) lands source pixel (sx, sy) on (x, y). The clip
    // limits the copy to w by h.
    cairo_set_source_surface(cr, src.Surface(), x - sx, y - sy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Canvas::Fill(Rgba c) { FillRect(0, 0, width_, height_, c); }

void Canvas::FillRect(double x, double y, double w, double h, Rgba c) {
    cairo_t* cr = NewContext();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

// Reads memory directly without flushing, so callers flush first, as ToRgba does. Zero alpha
// returns all zeros to avoid dividing by it. For example, stored red 64 at alpha 128 gives
// 64*255/128 = 127.5, which rounds to 128.
void Canvas::GetPixel(int x, int y, uint8_t rgba[4]) const {
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    uint8_t a = uint8_t(p >> 24);
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    rgba[0] = Clamp8(((p >> 16) & 0xFF) * 255.0 / a);
    rgba[1] = Clamp8(((p >> 8) & 0xFF) * 255.0 / a);
    rgba[2] = Clamp8((p & 0xFF) * 255.0 / a);
    rgba[3] = a;
}

// Premultiplies on write: straight 200 at alpha 128 is stored as 100. The surface is not marked
// dirty here; batch writers (FromRgba, Halo) do that once at the end.
void Canvas::SetPixel(int x, int y, const uint8_t rgba[4]) {
    uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    double a = rgba[3] / 255.0;
    uint32_t p = (uint32_t(rgba[3]) << 24) | (uint32_t(Clamp8(rgba[0] * a)) << 16) |
                 (uint32_t(Clamp8(rgba[1] * a)) << 8) | uint32_t(Clamp8(rgba[2] * a));
    *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = p;
}

std::vector<uint8_t> Canvas::ToRgba() const {
    cairo_surface_flush(surface_);
    std::vector<uint8_t> out(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) GetPixel(x, y, &out[(size_t(y) * width_ + x) * 4]);
    return out;
}

// Expects width*height*4 bytes in the row order that ToRgba produces. Marking the surface dirty
// afterwards makes cairo drop anything cached from before the direct writes.
void Canvas::FromRgba(const std::vector<uint8_t>& rgba) {
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, &rgba[(size_t(y) * width_ + x) * 4]);
    cairo_surface_mark_dirty(surface_);
}

// The radius is rounded to a whole r, and r = 0 returns the plane unchanged. Each pass runs a
// horizontal, then a vertical box of 2r+1 samples. Samples outside the plane count as zero but the
// divisor stays 2r+1, so values fade toward the edges.
void BlurPlane(std::vector<float>& plane, int width, int height, double radius) {
    int r = std::max(0, int(std::lround(radius)));
    if (r == 0) return;
    std::vector<float> line(std::max(width, height));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            float* row = &plane[size_t(y) * width];
            for (int x = 0; x < width; ++x) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) {
                    int xx = x + k;
                    if (xx >= 0 && xx < width) sum += row[xx];
                }
                line[x] = sum / (2 * r + 1);
            }
            std::copy(line.begin(), line.begin() + width, row);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) {
                    int yy = y + k;
                    if (yy >= 0 && yy < height) sum += plane[size_t(yy) * width + x];
                }
                line[y] = sum / (2 * r + 1);
            }
            for (int y = 0; y < height; ++y) plane[size_t(y) * width + x] = line[y];
        }
    }
}

// Each output is the largest neighbour value weighted by coverage, clamp(radius + 0.5 - d). For
// radius 2.5, r is 3: a neighbour at d = 2 weighs 1, (2,2) at d ≈ 2.83 weighs 0.17, and d = 3
// weighs 0. The centre weighs 1, so non-negative values never shrink.
void DilatePlane(std::vector<float>& plane, int width, int height, double radius) {
    if (radius <= 0) return;
    // A disc, soft at its rim so fractional radii grow smoothly.
    std::vector<float> grown(plane.size(), 0.0f);
    int r = int(std::ceil(radius));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
                    double d = std::sqrt(double(dx * dx + dy * dy));
                    float w = float(std::clamp(radius + 0.5 - d, 0.0, 1.0));
                    best = std::max(best, plane[size_t(yy) * width + xx] * w);
                }
            grown[size_t(y) * width + x] = best;
        }
    plane.swap(grown);
}

// Uses only the source alpha: it is dilated, then blurred, then painted in one colour whose alpha
// scales it. The output has the source's size, so the glow is cut off at the canvas border.
Canvas Canvas::Halo(double grow, double blur, Rgba colour) const {
    std::vector<uint8_t> src = ToRgba();
    std::vector<float> alpha(size_t(width_) * height_);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = src[i * 4 + 3] / 255.0f;
    DilatePlane(alpha, width_, height_, grow);
    BlurPlane(alpha, width_, height_, blur);
    Canvas out(width_, height_);
    uint8_t px[4] = {Clamp8(colour.r * 255), Clamp8(colour.g * 255), Clamp8(colour.b * 255), 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            px[3] = Clamp8(alpha[size_t(y) * width_ + x] * colour.a * 255);
            out.SetPixel(x, y, px);
        }
    // Needed because SetPixel writes surface memory behind cairo's back.
    cairo_surface_mark_dirty(out.surface_);
    return out;
}

// Works on straight values. Fully transparent pixels come back from ToRgba as zero and stay zero.
void Canvas::Tint(Rgba c) {
    std::vector<uint8_t> px = ToRgba();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = Clamp8(px[i] * c.r);
        px[i + 1] = Clamp8(px[i + 1] * c.g);
        px[i + 2] = Clamp8(px[i + 2] * c.b);
        px[i + 3] = Clamp8(px[i + 3] * c.a);
    }
    FromRgba(px);
}

// Linear blend; the colour's own alpha is ignored. For example, amount 0.12 toward white takes 100
// to 100 + 155*0.12 = 118.6, which rounds to 119. Pixels with zero alpha are still written as
// transparent.
void Canvas::Wash(Rgba c, double amount) {
    std::vector<uint8_t> px = ToRgba();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = Clamp8(px[i] + (c.r * 255 - px[i]) * amount);
        px[i + 1] = Clamp8(px[i + 1] + (c.g * 255 - px[i + 1]) * amount);
        px[i + 2] = Clamp8(px[i + 2] + (c.b * 255 - px[i + 2]) * amount);
    }
    FromRgba(px);
}

}  // namespace Kalder
