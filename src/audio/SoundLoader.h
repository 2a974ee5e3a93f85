#pragma once
#include <string>

#include "audio/SoundData.h"
#include "audio/SoundFiles.h"

namespace Kalder {

// Finding and decoding sound effects on disk (songs stream instead: audio/SongDecoder.h). Names come without extension, with "/" or "\" folders, and
// are looked up in `folders` (SoundFolders in SoundFiles.h).
//
// A decoded source is kept as a WAVE file in the cache folder, with a "dep " chunk naming the
// source and recording its time and size. A cache is used only while it matches the source it
// stands for; a stale, damaged or missing one is rebuilt from the source, and one that cannot be
// written is no failure: the sound plays from its source and is decoded again next time.

// A sound effect: name.wav as it is, else the first of name.mp3, name.ogg and name.au that
// decodes (through its cache).
SoundDataPtr LoadEffectSound(const SoundFolders& folders, const std::string& name);

} // namespace Kalder
