/*
 * Decodes a Sun/NeXT .au file into SoundData. ParseAu checks the magic, reads five big-endian
 * header words through ByteReader, validates encoding, layout and data bounds, then converts the
 * samples. Mu-law bytes go through MuLawToLinear into 16-bit little-endian PCM; 8-bit linear
 * samples are flipped from signed to unsigned.
 */
#include "audio/AuFile.h"

#include <cstring>

#include "audio/ByteIo.h"

namespace Kalder {

int16_t MuLawToLinear(uint8_t byte) {
    // Codes with the high bit set decode to positive samples, the rest to negative.
    const int sign = byte >= 128 ? 1 : -1;
    const int f = byte | 0x80;
    int m;
    // Each branch covers one segment of 16 codes, whose step doubles from segment to segment; 0xFF
    // (f 255) decodes to 0.
    if (f > 239) m = (255 - f) * 2;
    else if (f > 223) m = (239 - f) * 4 + 32;
    else if (f > 207) m = (223 - f) * 8 + 96;
    else if (f > 191) m = (207 - f) * 16 + 224;
    else if (f > 175) m = (191 - f) * 32 + 480;
    else if (f > 159) m = (175 - f) * 64 + 992;
    else if (f > 143) m = (159 - f) * 128 + 2016;
    else m = (143 - f) * 256 + 4064;  // f 128..143; 128 gives 7904
    // Scaling by 4 brings the largest magnitude, 7904, to 31616 within 16-bit range.
    return int16_t(sign * m * 4);
}

bool ParseAu(const uint8_t* data, size_t size, SoundData& sound, std::string& error) {
    if (size < 24 || std::memcmp(data, ".snd", 4) != 0) {
        error = "not an .au file";
        return false;
    }
    // The five header words follow the 4-byte magic; size is at least 24, so all are present.
    ByteReader in(data + 4, size - 4);
    const uint32_t offset = in.U32BigEndian();
    uint32_t dataSize = in.U32BigEndian();
    const uint32_t encoding = in.U32BigEndian();
    const uint32_t rate = in.U32BigEndian();
    const uint32_t channels = in.U32BigEndian();
    if (encoding != 1 && encoding != 2) {
        error = "encoding " + std::to_string(encoding) + " is neither mu-law nor 8-bit linear";
        return false;
    }
    if (channels < 1 || channels > 2 || rate < 1 || rate > kMaxSoundRate) {
        error = "unsupported layout: " + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz";
        return false;
    }
    if (offset < 24 || offset > size) {
        error = "data offset " + std::to_string(offset) + " outside the file";
        return false;
    }
    const size_t available = size - offset;
    // All ones marks an unknown length, taken as everything from the offset to the end of the
    // file.
    if (dataSize == 0xFFFFFFFFu) dataSize = uint32_t(available);  // "unknown": up to the end
    if (dataSize > available) {
        error = "data of " + std::to_string(dataSize) + " bytes but only " + std::to_string(available) + " in the file";
        return false;
    }
    // A trailing partial frame is dropped: 5 stereo bytes leave 4.
    const size_t usable = dataSize - dataSize % channels;
    const uint8_t* src = data + offset;
    sound.channels = int(channels);
    sound.rate = int(rate);
    if (encoding == 1) {
        sound.bits = 16;
        sound.bytes.resize(usable * 2);
        for (size_t i = 0; i < usable; ++i) {
            const uint16_t s = uint16_t(MuLawToLinear(src[i]));
            // Low byte first, matching the little-endian reads in the mixer.
            sound.bytes[i * 2] = uint8_t(s);
            sound.bytes[i * 2 + 1] = uint8_t(s >> 8);
        }
    } else {
        // .au bytes are signed; 8-bit PCM as played and cached is unsigned.
        sound.bits = 8;
        sound.bytes.resize(usable);
        for (size_t i = 0; i < usable; ++i) sound.bytes[i] = uint8_t(src[i] ^ 0x80);
    }
    return true;
}

} // namespace Kalder
