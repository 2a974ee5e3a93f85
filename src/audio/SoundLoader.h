#pragma once
#include <string>

#include "audio/SoundData.h"

namespace Kalder {

// Finding and decoding sounds on disk. Names come without extension, with "/" or "\" folders.

// A sound effect: the first that loads of the decode cache (used only while its recorded source
// time still matches), name.wav, name.mp3, name.ogg and name.au. After a compressed source, the
// cache is written with a "dep " chunk naming it; a cache that cannot be written is no failure.
SoundDataPtr LoadEffectSound(const std::string& name);

// A song sample: its decode cache if present (not checked against the source, so it outlives a
// removed .ogg), else name.ogg, after which the cache is written without a "dep " chunk.
SoundDataPtr LoadMusicSound(const std::string& name);

} // namespace Kalder
