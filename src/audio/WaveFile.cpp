/*
 * Reads and writes the WAVE images used for effects and decode caches. ParseWave walks the chunks
 * in file order: a 16-byte format chunk sets the PCM layout used by any later data chunk, each
 * dependency chunk is collected, and only the first data chunk is copied, trimmed to whole frames.
 * BuildWave writes the same layout back: format, an optional dependency chunk with its size, then
 * data.
 */
#include "audio/WaveFile.h"

#include <algorithm>
#include <cstring>

#include "audio/ByteIo.h"

namespace Kalder {

bool ParseWave(const uint8_t* data, size_t size, SoundData& sound, std::vector<WaveDependency>& deps,
               std::string& error) {
    ByteReader in(data, size);
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    in.Skip(12);
    SoundData format;  // 1 channel, 22050 Hz, 16 bits until a format chunk says otherwise
    bool haveData = false;
    // Each chunk needs an 8-byte header; a chunk body cut short ends the walk, so a file without a
    // complete data chunk fails below.
    while (in.Remaining() >= 8) {
        char id[4];
        in.Bytes(reinterpret_cast<uint8_t*>(id), 4);
        const uint32_t chunkSize = in.U32();
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunkSize != 16) {
                error = "format chunk of " + std::to_string(chunkSize) + " bytes (only 16 is read)";
                return false;
            }
            if (in.Remaining() < 16) break;
            const uint16_t tag = in.U16();
            const uint16_t channels = in.U16();
            const uint32_t rate = in.U32();
            in.Skip(6);  // average bytes per second and block align follow from the rest
            const uint16_t bits = in.U16();
            if (tag != 1) {
                error = "format " + std::to_string(tag) + " is not PCM";
                return false;
            }
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1 || rate > kMaxSoundRate) {
                error = "unsupported PCM layout: " + std::to_string(channels) + " channels, " + std::to_string(bits) +
                        " bits, " + std::to_string(rate) + " Hz";
                return false;
            }
            format.channels = channels;
            format.bits = bits;
            format.rate = int(rate);
        } else if (std::memcmp(id, "dep ", 4) == 0) {
            if (in.Remaining() < 2) break;
            const size_t length = std::min<size_t>(in.U16(), 255);
            // For a 12-byte name, a chunk of 30 bytes (2 + 12 + 8 + 8) carries the size; one of 22
            // leaves size at 0, which ReadCache refuses.
            if (in.Remaining() < length + 8) break;
            WaveDependency dep;
            dep.name.resize(length);
            in.Bytes(reinterpret_cast<uint8_t*>(dep.name.data()), length);
            dep.time = in.U64();
            // The size follows in chunks that announce room for it.
            if (chunkSize == 2 + length + 16 && in.Remaining() >= 8) dep.size = in.U64();
            deps.push_back(std::move(dep));
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (chunkSize > in.Remaining()) {
                error = "data chunk of " + std::to_string(chunkSize) + " bytes but only " +
                        std::to_string(in.Remaining()) + " in the file";
                return false;
            }
            // Later data chunks are only checked for length and skipped.
            if (!haveData) {
                sound.channels = format.channels;
                sound.rate = format.rate;
                sound.bits = format.bits;
                // A trailing partial frame cannot be played.
                const size_t usable = chunkSize - chunkSize % size_t(format.BlockAlign());
                // With a block align of 4 (16-bit stereo), a 1027-byte chunk keeps 1024 bytes.
                sound.bytes.assign(data + in.Offset(), data + in.Offset() + usable);
                haveData = true;
            }
            in.Skip(chunkSize);
        } else {
            // An unknown chunk longer than what is left ends the walk quietly, unlike a data
            // chunk.
            if (chunkSize > in.Remaining()) break;
            in.Skip(chunkSize);
        }
    }
    if (!haveData) {
        error = "no complete data chunk";
        return false;
    }
    return true;
}

std::vector<uint8_t> BuildWave(const SoundData& sound, const WaveDependency* dep) {
    const uint32_t dataSize = uint32_t(sound.bytes.size());
    // Bytes per frame: 16-bit stereo gives 4, 8-bit mono 1.
    const uint16_t blockAlign = uint16_t(sound.bits * sound.channels / 8);
    ByteWriter out;
    out.Tag("RIFF");
    // 36 = "WAVE" (4) + format header and body (8 + 16) + data header (8).
    out.U32(dataSize + 36);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(uint16_t(sound.channels));
    out.U32(uint32_t(sound.rate));
    // Bytes per second: 4 per frame at 22050 Hz gives 88200.
    out.U32(uint32_t(blockAlign) * uint32_t(sound.rate));
    out.U16(blockAlign);
    out.U16(uint16_t(sound.bits));
    if (dep) {
        const uint16_t length = uint16_t(std::min<size_t>(dep->name.size(), 0xFFFF));
        out.Tag("dep ");
        // 18 = 2 length bytes + 8 for the time + 8 for the size.
        out.U32(uint32_t(length) + 18);
        out.U16(length);
        out.Bytes(reinterpret_cast<const uint8_t*>(dep->name.data()), length);
        out.U64(dep->time);
        out.U64(dep->size);
    }
    out.Tag("data");
    out.U32(dataSize);
    out.Bytes(sound.bytes.data(), sound.bytes.size());
    return out.Take();
}

} // namespace Kalder
