#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kalder {

// Rates above this are refused as corrupt rather than played.
constexpr uint32_t kMaxSoundRate = 384000;
// Decoded sounds larger than this are refused rather than filling memory.
constexpr size_t kMaxDecodedBytes = size_t(512) << 20;

// A loaded sound, kept in the PCM layout it came in (as a sound buffer would hold it):
// 8-bit unsigned or 16-bit signed little-endian samples, one or two interleaved channels, any rate.
// Once handed to the mixer it is never changed; voices share it through a shared pointer.
struct SoundData {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    std::vector<uint8_t> bytes;

    int BlockAlign() const { return channels * bits / 8; }
    size_t Frames() const { return BlockAlign() > 0 ? bytes.size() / size_t(BlockAlign()) : 0; }
    // Same rate and layout: two sounds that can be joined end to end.
    bool SameFormat(const SoundData& other) const {
        return channels == other.channels && rate == other.rate && bits == other.bits;
    }
};

using SoundDataPtr = std::shared_ptr<const SoundData>;

// Moves decoded 16-bit PCM into `sound`, dropping a trailing partial frame.
inline void TakeDecodedPcm(SoundData& sound, std::vector<uint8_t>&& pcm, int channels, long rate) {
    sound.channels = channels;
    sound.rate = int(rate);
    sound.bits = 16;
    pcm.resize(pcm.size() - pcm.size() % size_t(channels * 2));
    sound.bytes = std::move(pcm);
}

} // namespace Kalder
