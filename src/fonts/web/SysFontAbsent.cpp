// The system fonts of the browser build, which has neither fontconfig nor FreeType: every face is
// missing, so a SysFont measures 0 and draws nothing. The game shows all of its text in its baked
// image fonts; only the framework's fallbacks (and the crash report window, which a page never
// shows) would reach for a system face.
#include "fonts/SysFont.h"

#include "graphics/MemoryImage.h"

namespace Kalder {

SysFont::SysFont(const std::string& faceName, int pointSize, int charSet, bool bold, bool italic, bool underline)
    : faceName_(faceName), pointSize_(pointSize), charSet_(charSet), bold_(bold), italic_(italic),
      underline_(underline) {}

SysFont::~SysFont() = default;

std::unique_ptr<Font> SysFont::Duplicate() {
    return std::make_unique<SysFont>(faceName_, pointSize_, charSet_, bold_, italic_, underline_);
}

const SysFont::Glyph& SysFont::GetGlyph(unsigned char c) { return glyphs_[c]; }

int SysFont::StringWidth(const std::string&) { return 0; }

void SysFont::DrawString(Graphics&, int, int, const std::string&, const Color&, const Rect&) {}

} // namespace Kalder
