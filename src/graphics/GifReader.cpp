// The GIF reader: the first image of the file, with its local or the global colour table, an optional
// transparent index, interlacing, and LZW with growing code width and clear codes.
#include <cstring>
#include <vector>

#include "graphics/ImageLoader.h"

namespace Kalder {

namespace {
class ByteReader {
public:
    ByteReader(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool Byte(uint8_t& b) {
        if (pos >= size) return false;
        b = data[pos++];
        return true;
    }
    bool Bytes(uint8_t* out, size_t n) {
        if (n > size - pos) return false;
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
    bool Word(int& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = b[0] | (b[1] << 8);
        return true;
    }
    // One data sub-block: false at a zero length or the end of the data.
    bool SubBlock(std::vector<uint8_t>& out) {
        uint8_t n = 0;
        if (!Byte(n) || n == 0) return false;
        const size_t take = std::min<size_t>(n, size - pos);
        out.assign(data + pos, data + pos + take);
        pos += take;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Pulls LZW codes out of the image's data sub-blocks and hands out one colour index at a time.
class LzwDecoder {
public:
    LzwDecoder(ByteReader& in, int minCodeSize) : reader(in), initialSize(minCodeSize) {
        clear = 1 << minCodeSize;
        end = clear + 1;
        for (int i = 0; i < clear && i < 4096; ++i) suffix[i] = uint8_t(i);
        Reset();
    }

    // False once decoding has stopped.
    bool Next(uint8_t& index) {
        while (sp == 0)
            if (!Step()) return false;
        index = stack[--sp];
        return true;
    }

private:
    void Reset() {
        codeSize = initialSize + 1;
        mask = (1 << codeSize) - 1;
        nextFree = clear + 2;
        previous = -1;
    }

    bool DataByte(uint8_t& b) {
        while (blockPos >= block.size()) {
            if (finished || !reader.SubBlock(block)) {
                finished = true;
                return false;
            }
            blockPos = 0;
        }
        b = block[blockPos++];
        return true;
    }

    // Reads codes until something is pushed; false when decoding stops.
    bool Step() {
        while (bitCount < codeSize) {
            uint8_t b;
            if (!DataByte(b)) return false;
            bits |= uint32_t(b) << bitCount;
            bitCount += 8;
        }
        int code = int(bits & uint32_t(mask));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code > nextFree || code == end) return false;
        if (code == clear) {
            Reset();
            return true;
        }
        if (previous < 0) {
            stack[sp++] = suffix[code];
            previous = code;
            firstChar = suffix[code];
            return true;
        }
        const int incoming = code;
        if (code == nextFree) {
            stack[sp++] = firstChar;
            code = previous;
        }
        while (code >= clear) {
            if (sp >= kStackSize - 1) return false; // a chain longer than the table: corrupt data
            stack[sp++] = suffix[code];
            code = prefix[code];
        }
        firstChar = suffix[code];
        if (nextFree > 4095) return false;
        stack[sp++] = firstChar;
        prefix[nextFree] = uint16_t(previous);
        suffix[nextFree] = firstChar;
        ++nextFree;
        if ((nextFree & mask) == 0 && nextFree < 4096) {
            ++codeSize;
            mask = (1 << codeSize) - 1;
        }
        previous = incoming;
        return true;
    }

    static constexpr int kStackSize = 4097;
    ByteReader& reader;
    int initialSize;
    int clear = 0, end = 0, codeSize = 0, mask = 0, nextFree = 0, previous = -1;
    uint8_t firstChar = 0;
    uint16_t prefix[4096] = {};
    uint8_t suffix[4096] = {};
    uint8_t stack[kStackSize] = {};
    int sp = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    std::vector<uint8_t> block;
    size_t blockPos = 0;
    bool finished = false;
};

// A colour table of 2^((flags & 7) + 1) RGB entries as opaque pixel words; indices past it stay
// opaque black.
bool ReadColorTable(ByteReader& in, int flags, std::vector<uint32_t>& table) {
    const int count = 1 << ((flags & 7) + 1);
    table.assign(256, 0xFF000000u);
    for (int i = 0; i < count; ++i) {
        uint8_t rgb[3];
        if (!in.Bytes(rgb, 3)) return false;
        table[size_t(i)] = 0xFF000000u | (uint32_t(rgb[2]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[0];
    }
    return true;
}
} // namespace

std::unique_ptr<LoadedImage> DecodeGif(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    uint8_t header[6];
    if (!in.Bytes(header, 6) || (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0))
        return nullptr;
    int screenW, screenH;
    uint8_t screenFlags, background, aspect;
    if (!in.Word(screenW) || !in.Word(screenH) || !in.Byte(screenFlags) || !in.Byte(background) || !in.Byte(aspect))
        return nullptr;
    std::vector<uint32_t> globalTable(256, 0xFF000000u);
    if ((screenFlags & 0x80) && !ReadColorTable(in, screenFlags, globalTable)) return nullptr;

    int transparent = -1;
    for (bool atImage = false; !atImage;) {
        uint8_t kind;
        if (!in.Byte(kind) || kind == 0x3B) return nullptr;
        if (kind == 0x2C) {
            atImage = true;
        } else if (kind == 0x21) {
            uint8_t label = 0;
            in.Byte(label);
            std::vector<uint8_t> block, last;
            while (in.SubBlock(block))
                if (!block.empty()) last = block;
            // Delay, disposal, loops and comments are read past and not used.
            if (label == 0xF9 && last.size() >= 4 && (last[0] & 1)) transparent = last[3];
        }
    }

    int left, top, w, h;
    uint8_t flags;
    if (!in.Word(left) || !in.Word(top) || !in.Word(w) || !in.Word(h) || !in.Byte(flags)) return nullptr;
    if (w == 0 || h == 0) return nullptr;
    std::vector<uint32_t> table = globalTable;
    if ((flags & 0x80) && !ReadColorTable(in, flags, table)) return nullptr;
    const bool interlaced = flags & 0x40;

    uint8_t minCodeSize;
    if (!in.Byte(minCodeSize) || minCodeSize > 11) return nullptr;
    std::unique_ptr<LoadedImage> image = LoadedImage::Make(w, h);
    if (!image) return nullptr;
    auto lzw = std::make_unique<LzwDecoder>(in, minCodeSize);

    // Rows in file order: straight down, or the four interlace passes.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = interlaced ? kStart[pass] : 0, step = interlaced ? kStep[pass] : 1;
        for (int y = first; y < h; y += step) {
            uint32_t* row = image->bits.get() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                uint8_t index;
                if (!lzw->Next(index)) return image; // rows not reached stay transparent black
                row[x] = index == transparent ? 0u : table[index];
            }
        }
    }
    return image;
}

} // namespace Kalder
