#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Kalder {

// An MT19937 state of 624 words with its index. The board seeds it and keeps it in saved games;
// nothing draws numbers from it, so only the seeding and the byte form matter.
class MersenneRandom {
public:
    static constexpr int kWords = 624;
    static constexpr int kBytes = kWords * 4;

    MersenneRandom() { Seed(4357); }
    void Seed(uint32_t s);
    // The 624 words, little-endian.
    std::string Serialize() const;
    // Takes a serialised state; any length other than 2496 bytes seeds with 4357 instead.
    void Deserialize(const std::string& bytes);

    const std::array<uint32_t, kWords>& Words() const { return words_; }
    int Index() const { return index_; }
    bool operator==(const MersenneRandom&) const = default;

private:
    std::array<uint32_t, kWords> words_{};
    int index_ = kWords;
};

} // namespace Kalder
