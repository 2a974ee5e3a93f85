/*
 * Reads and writes byte images for the audio file code. ByteReader walks a borrowed buffer with a
 * cursor that is clamped to the end, so reads past the end yield zeros instead of out-of-range
 * access; ByteWriter appends to its own vector and hands it over with Take.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Kalder {

// Little- and big-endian reads from a byte image, never past its end (a short read gives zeros;
// callers check Remaining() first where it matters).
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Offset() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    // Skipping beyond the end stops at the end.
    void Skip(size_t n) { pos_ += n < Remaining() ? n : Remaining(); }
    void Bytes(uint8_t* out, size_t n) {
        size_t k = n < Remaining() ? n : Remaining();
        if (k) std::memcpy(out, data_ + pos_, k);
        // The part of a read past the end is zero-filled, so a short read still yields a defined
        // value.
        if (k < n) std::memset(out + k, 0, n - k);
        pos_ += k;
    }
    uint16_t U16() { return uint16_t(Little(2)); }
    uint32_t U32() { return uint32_t(Little(4)); }
    uint64_t U64() { return Little(8); }
    // Builds the value from b[0] as the most significant byte: bytes 00 00 AC 44 give 44100.
    uint32_t U32BigEndian() {
        uint8_t b[4];
        Bytes(b, 4);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }

private:
    uint64_t Little(int n) {
        uint8_t b[8];
        Bytes(b, size_t(n));
        uint64_t v = 0;
        // Walking from the last byte down puts b[0] in the lowest eight bits.
        for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Little-endian writes into a growing byte image.
class ByteWriter {
public:
    // Only the four characters are written, not the string's terminator.
    void Tag(const char (&tag)[5]) { Bytes(reinterpret_cast<const uint8_t*>(tag), 4); }
    void U16(uint16_t v) { Little(v, 2); }
    void U32(uint32_t v) { Little(v, 4); }
    void U64(uint64_t v) { Little(v, 8); }
    void Bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
    // Moves the accumulated image out to the caller.
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    void Little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }

    std::vector<uint8_t> out_;
};

} // namespace Kalder
