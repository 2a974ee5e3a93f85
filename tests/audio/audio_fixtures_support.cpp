/*
 * Produces inputs for the audio tests: a temporary folder that deletes itself, 16-bit PCM sounds,
 * whole files written or read in one call, and Ogg Vorbis, .snd and ProTracker images built byte
 * by byte in memory. None of it touches the mixer; tests write the bytes out and load them through
 * the code under test.
 */
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "audio/AudioFixtures.h"
#include "audio/WaveFile.h"

namespace Kalder::test {

ScratchDir::ScratchDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer, and
    // afterwards it holds the created folder's name; on failure the constructor throws rather than
    // leave path_ empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "orrin-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Owner permissions are added first so remove_all can enter folders a test made unreadable;
    // both calls take an error_code so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

SoundData Pcm16(const std::vector<int16_t>& values, int rate, int channels) {
    SoundData s;
    s.channels = channels;
    s.rate = rate;
    s.bits = 16;
    // Each value is stored little-endian, low byte first: -2, held as 0xFFFE, becomes 0xFE then
    // 0xFF.
    for (int16_t v : values) {
        s.bytes.push_back(uint8_t(uint16_t(v)));
        s.bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return s;
}

std::string WriteSong(const SoundFolders& folders, const std::string& name, const SoundData& sound) {
    const std::string source = folders.SourceOf(name + ".wav");
    // A fresh scratch folder may not have the source folder yet, so its parents are created first;
    // callers get back the bare name without .wav.
    std::filesystem::create_directories(std::filesystem::path(source).parent_path());
    WriteBytes(source, BuildWave(sound, nullptr));
    return name;
}

SoundData Constant16(int16_t value, size_t frames, int rate) {
    return Pcm16(std::vector<int16_t>(frames, value), rate);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // trunc drops any earlier contents; a path that cannot be opened gets nothing written and no
    // error reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> EncodeOggTone(int channels, int rate, int frames, double hz) {
    std::vector<uint8_t> out;
    auto emit = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Quality is 0.4 on the VBR scale; a channel count or rate the encoder refuses throws.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) throw std::runtime_error("vorbis encoder refused");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing here closes the header pages, so the audio starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) emit(page);

    float** buffer = vorbis_analysis_buffer(&vd, frames);
    // Every channel gets the same sine at half scale; at 220 Hz and 44100 Hz one period spans
    // about 200 frames.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = float(0.5 * std::sin(2 * M_PI * hz * i / rate));
    vorbis_analysis_wrote(&vd, frames);
    // Writing zero frames marks the end of input, so blockout also releases the last partial
    // blocks.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) emit(page);
        }
    }
    while (ogg_stream_flush(&os, &page)) emit(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> MakeAu(uint32_t encoding, uint32_t rate, uint32_t channels, const std::vector<uint8_t>& payload,
                            uint32_t declaredSize) {
    std::vector<uint8_t> out = {'.', 's', 'n', 'd'};
    auto be = [&out](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    // The data offset is 24: the four magic bytes plus five 4-byte big-endian header words.
    be(24);
    // The default 0xFFFFFFFE means "use the payload's real size"; any other value is written
    // unchanged, so a test can declare a size the payload does not have.
    be(declaredSize == 0xFFFFFFFE ? uint32_t(payload.size()) : declaredSize);
    be(encoding);
    be(rate);
    be(channels);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Layout: a 20-byte title, 31 sample records of 30 bytes, the song length, the restart byte, a
// 128-entry order table and the tag. Then comes one pattern of 64 rows by 4 channels by 4 bytes,
// which starts at byte 1084, followed by the sample data. rows must be 1 to 64, because cell
// indexes that single pattern.
std::vector<uint8_t> MakeTinyMod(int rows) {
    std::vector<uint8_t> m(20, 0);  // title
    const int sampleWords = 16;     // 32 bytes of square wave
    for (int s = 0; s < 31; ++s) {
        uint8_t info[30] = {};
        if (s == 0) {
            info[22] = 0;
            info[23] = sampleWords;  // length in words, big-endian
            info[25] = 64;           // volume
            info[27] = 0;            // loop start
            info[29] = sampleWords;  // loop length
        }
        m.insert(m.end(), info, info + 30);
    }
    m.push_back(1);    // song length
    m.push_back(127);  // restart byte
    m.resize(m.size() + 128, 0);  // order table: pattern 0 first
    m.insert(m.end(), {'M', '.', 'K', '.'});
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    auto cell = [&pattern](int row, int channel) { return &pattern[size_t((row * 4 + channel) * 4)]; };
    // Row 0: sample 1 at period 214 (C-3) with speed 1.
    uint8_t* c = cell(0, 0);
    c[0] = 0x00;
    c[1] = 214;
    c[2] = 0x10 | 0x0F;
    c[3] = 0x01;
    // Break to the next order after `rows` rows, which ends the song.
    uint8_t* b = cell(rows - 1, 1);
    b[2] = 0x0D;
    b[3] = 0x00;
    m.insert(m.end(), pattern.begin(), pattern.end());
    // 32 bytes: the first 16 at one level and the last 16 at the other, which makes one period of
    // the looped square wave.
    for (int i = 0; i < sampleWords * 2; ++i) m.push_back(i < sampleWords ? 0x60 : 0xA0);
    return m;
}

} // namespace Kalder::test
