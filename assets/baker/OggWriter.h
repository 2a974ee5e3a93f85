#pragma once
#include <string>
#include <vector>

namespace Kalder {

// Encodes float samples (-1..1, interleaved by channel) as Ogg Vorbis with libvorbisenc at a
// VBR quality (0..1), under a fixed stream serial so the same input gives the same bytes.
void WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate, float quality,
              int serial);

}  // namespace Kalder
