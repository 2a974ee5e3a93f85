/*
 * Turns drawing calls in the context's own coordinates into destination coordinates by adding the
 * translation, cuts them to the clip rectangle, and hands the result to the destination image,
 * which expects rectangles already inside itself. The clip is kept in destination coordinates, so
 * a later Translate does not move it. Copies of the context share the destination and font
 * pointers but keep their own translation and clip. DrawImageBox uses such copies to confine each
 * group of tiles.
 */
#include "graphics/Graphics.h"

#include "graphics/Font.h"

namespace Kalder {

namespace {
// One shared image for every context built without a destination; its operations are the base
// class no-ops, and its 0 x 0 size gives an empty clip.
Image* EmptyImage() {
    static Image empty;
    return &empty;
}
} // namespace

Graphics::Graphics() : Graphics(nullptr) {}

// The clip starts as the whole destination. With a null destination it is the empty image's 0 x 0
// area, so nothing is ever drawn.
Graphics::Graphics(Image* dest) : destination(dest ? dest : EmptyImage()) {
    clipRect = Rect(0, 0, destination->width, destination->height);
}

std::unique_ptr<Graphics> Graphics::Clone() const { return std::make_unique<Graphics>(*this); }

void Graphics::Translate(int dx, int dy) {
    translateX += dx;
    translateY += dy;
}

void Graphics::ClipRect(int x, int y, int w, int h) {
    // The rectangle is translated now, so the clip stays fixed in destination coordinates when the
    // translation changes later.
    clipRect = clipRect.Intersection(Rect(x + translateX, y + translateY, w, h));
}

void Graphics::FillRect(int x, int y, int w, int h) {
    // A fully transparent colour draws nothing, so the image is not called at all.
    if (color.alpha == 0) return;
    const Rect r = Rect(x + translateX, y + translateY, w, h).Intersection(clipRect);
    destination->FillRect(r, color, drawMode);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
    if (color.alpha == 0) return;
    // The outline reaches x + w and y + h. When all of it lies in the clip, the image draws it
    // whole. Otherwise four separately clipped strips are filled: for w = 4, h = 3 the top and
    // bottom rows are 5 pixels wide and the sides cover the 2 rows between them.
    const Rect grown(x + translateX, y + translateY, w + 1, h + 1);
    if (grown.Intersection(clipRect) == grown) {
        destination->DrawRect(Rect(x + translateX, y + translateY, w, h), color, drawMode);
        return;
    }
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::DrawString(const std::string& text, int x, int y) {
    if (font) font->DrawString(*this, x, y, text, color, clipRect);
}

void Graphics::DrawImage(Image* image, int x, int y) {
    if (!image) return;
    const Rect d = Rect(x + translateX, y + translateY, image->width, image->height).Intersection(clipRect);
    if (d.width < 1 || d.height < 1) return;
    // The source starts as far into the image as the clip cut off the destination: drawn at x = -5
    // with the clip starting at 0, the source starts at column 5.
    const Rect src(d.x - x - translateX, d.y - y - translateY, d.width, d.height);
    destination->Blt(image, d.x, d.y, src, ImageColor(), drawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& srcRect) {
    if (!image) return;
    if (srcRect.x + srcRect.width > image->width || srcRect.y + srcRect.height > image->height) return;
    // A cell starting left of or above the image would read outside its pixels.
    if (srcRect.x < 0 || srcRect.y < 0) return;
    const Rect d = Rect(x + translateX, y + translateY, srcRect.width, srcRect.height).Intersection(clipRect);
    if (d.width < 1 || d.height < 1) return;
    const Rect src(srcRect.x + d.x - x - translateX, srcRect.y + d.y - y - translateY, d.width, d.height);
    destination->Blt(image, d.x, d.y, src, ImageColor(), drawMode);
}

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect) {
    // A zero-sized destination returns here, before it would be divided by below.
    if (!image || destRect.width == 0 || destRect.height == 0) return;
    const Rect moved(destRect.x + translateX, destRect.y + translateY, destRect.width, destRect.height);
    const Rect d = moved.Intersection(clipRect);
    // These are source pixels per destination pixel, so trimming the destination trims the source
    // by a fraction. For a 10-wide source on a 20-wide destination with 4 pixels clipped on the
    // left, the source starts 2.0 further right.
    const double scaleX = double(srcRect.width) / destRect.width;
    const double scaleY = double(srcRect.height) / destRect.height;
    const FRect src(srcRect.x + (d.x - destRect.x - translateX) * scaleX,
                    srcRect.y + (d.y - destRect.y - translateY) * scaleY,
                    srcRect.width + scaleX * (d.width - destRect.width),
                    srcRect.height + scaleY * (d.height - destRect.height));
    // Nothing is drawn when the clip leaves no source area.
    if (!(src.width > 0) || !(src.height > 0)) return;
    destination->BltStretched(image, d, src, ImageColor(), drawMode, fastStretch);
}

void Graphics::DrawImageBox(const Rect& r, Image* image) {
    if (!image || image->width < 3 || image->height < 3) return;
    // Each cell is a third of the image, rounded down. The corners are drawn at the four corners
    // of r, clipped only by this context's clip.
    const int cw = image->width / 3, ch = image->height / 3;
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    DrawImage(image, x, y, Rect(0, 0, cw, ch));
    DrawImage(image, x + w - cw, y, Rect(2 * cw, 0, cw, ch));
    DrawImage(image, x, y + h - ch, Rect(0, 2 * ch, cw, ch));
    DrawImage(image, x + w - cw, y + h - ch, Rect(2 * cw, 2 * ch, cw, ch));

    // These are the tiles between the corners, counted to fill w - 2 * cw: for w = 100 and cw = 10
    // that is 89 / 10 = 8 tiles, 80 pixels. Each group draws through its own copy of the context,
    // clipped to the space between the corners, so a tile that fits only partly is cut there.
    const int across = (w - cw - 1) / cw, down = (h - ch - 1) / ch;
    Graphics top(*this);
    top.ClipRect(x + cw, y, w - 2 * cw, h);
    for (int i = 0; i < across; ++i) {
        top.DrawImage(image, x + cw + i * cw, y, Rect(cw, 0, cw, ch));
        top.DrawImage(image, x + cw + i * cw, y + h - ch, Rect(cw, 2 * ch, cw, ch));
    }
    Graphics side(*this);
    side.ClipRect(x, y + ch, w, h - 2 * ch);
    for (int j = 0; j < down; ++j) {
        side.DrawImage(image, x, y + ch + j * ch, Rect(0, ch, cw, ch));
        side.DrawImage(image, x + w - cw, y + ch + j * ch, Rect(2 * cw, ch, cw, ch));
    }
    Graphics middle(*this);
    middle.ClipRect(x + cw, y + ch, w - 2 * cw, h - 2 * ch);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            middle.DrawImage(image, x + cw + i * cw, y + ch + j * ch, Rect(cw, ch, cw, ch));
}

} // namespace Kalder
