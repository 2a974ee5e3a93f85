#include "graphics/DDImage.h"

#include "graphics/DDInterface.h"

namespace Kalder {

DDImage::DDImage(DDInterface* d) : dd(d) {
    if (dd) dd->AddDDImage(this);
}
DDImage::~DDImage() {
    if (dd) dd->RemoveDDImage(this);
}
void DDImage::FillRect(const Rect& r, const Color& c, int m) { MemoryImage::FillRect(r, c, m); }
void DDImage::DrawLine(double, double, double, double, const Color&, int) {}
void DDImage::Blt(Image* s, int x, int y, const Rect& r, const Color& c, int m) { MemoryImage::Blt(s, x, y, r, c, m); }
void DDImage::BltRotated(Image*, int, int, const Rect&, const Color&, int, double, int, int) {}
void DDImage::BltStretched(Image* s, const Rect& d, const FRect& r, const Color& c, int m, bool f) {
    MemoryImage::BltStretched(s, d, r, c, m, f);
}
void DDImage::BitsChanged() { MemoryImage::BitsChanged(); surface.reset(); }
void DDImage::CommitBits() { if (!surface) MemoryImage::CommitBits(); }
void DDImage::Create(int w, int h) { FreePixels(); surface.reset(); width = w; height = h; }
uint32_t* DDImage::GetBits() { return MemoryImage::GetBits(); }
bool DDImage::ConvertToPalette() { surface.reset(); return MemoryImage::ConvertToPalette(); }
void DDImage::SetVideoMemory(bool f) { videoMemory = f; }
void DDImage::NormalFillRect(const Rect&, const Color&) {}
void DDImage::AdditiveFillRect(const Rect&, const Color&) {}
void DDImage::NormalBlt(Image*, int, int, const Rect&, const Color&) {}
void DDImage::AdditiveBlt(Image*, int, int, const Rect&, const Color&) {}
void DDImage::NormalDrawLine(double, double, double, double, const Color&) {}
void DDImage::AdditiveDrawLine(double, double, double, double, const Color&) {}
bool DDImage::LockSurface() { ++lockCount; return surface != nullptr; }
void DDImage::UnlockSurface() { --lockCount; }
void DDImage::SetSurface(std::shared_ptr<Surface> s) {
    surface = std::move(s);
    if (surface) { width = surface->Width(); height = surface->Height(); }
    bitsChanged = false;
}
bool DDImage::GenerateDDSurface() { return false; }
void DDImage::DeleteDDSurface() { surface.reset(); }
void DDImage::SaveToMemory() { surface.reset(); }
bool DDImage::SurfaceDrawable() { return false; }
void DDImage::AfterSurfaceDraw() {}

} // namespace Kalder
