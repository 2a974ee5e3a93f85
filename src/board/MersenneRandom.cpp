/*
 * Seeds the 624-word state and converts it to and from a string of 2496 bytes, each word stored
 * low byte first. The index is not stored, so seeding and loading both set it to kWords.
 */
#include "board/MersenneRandom.h"

namespace Kalder {

void MersenneRandom::Seed(uint32_t s) {
    words_[0] = s ? s : 4357u;
    // Each word is the one before it times 69069, wrapping modulo 2^32. Seed 2 gives 2, then
    // 138138, and so on.
    for (int i = 1; i < kWords; ++i) words_[size_t(i)] = words_[size_t(i - 1)] * 69069u;
    index_ = kWords;
}

std::string MersenneRandom::Serialize() const {
    std::string out(size_t(kBytes), '\0');
    for (int i = 0; i < kWords; ++i)
        for (int b = 0; b < 4; ++b) out[size_t(i * 4 + b)] = char((words_[size_t(i)] >> (8 * b)) & 0xFF);
    return out;
}

void MersenneRandom::Deserialize(const std::string& bytes) {
    if (bytes.size() != size_t(kBytes)) {
        Seed(4357);
        return;
    }
    for (int i = 0; i < kWords; ++i) {
        uint32_t w = 0;
        for (int b = 0; b < 4; ++b) w |= uint32_t(uint8_t(bytes[size_t(i * 4 + b)])) << (8 * b);
        words_[size_t(i)] = w;
    }
    index_ = kWords;
}

} // namespace Kalder
