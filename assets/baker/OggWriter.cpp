/*
 * Encodes interleaved float samples to an Ogg Vorbis file through the libvorbis analysis pipeline:
 * the three header packets go out first on pages of their own, then audio is fed in chunks, each
 * analysed block becomes packets and the packets become pages, until the end-of-stream page is
 * written. The file closes through its unique_ptr when the function returns.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Kalder {

void WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate, float quality,
              int serial) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot write " + path);

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality)) throw std::runtime_error("vorbis setup failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "orrin_bake");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);  // a fixed serial keeps bakes byte-identical

    auto writePage = [&](const ogg_page& og) {
        std::fwrite(og.header, 1, og.header_len, f.get());
        std::fwrite(og.body, 1, og.body_len, f.get());
    };
    ogg_packet header, comments, codebooks;
    // A Vorbis stream starts with the identification, comment and codebook headers; flushing them
    // makes the audio begin on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);

    // A frame is one sample for every channel; a trailing partial frame is ignored.
    const size_t frames = interleaved.size() / channels;
    const size_t chunk = 4096;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
        size_t n = std::min(chunk, frames - pos);
        // Once every frame is in, wrote(0) tells the encoder the input has ended, so it emits the
        // last blocks and marks the final packet as end of stream. Empty input takes this path on
        // the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // De-interleaves into the encoder's per-channel buffers.
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(pos + i) * channels + c];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // If pageout produced no end-of-stream page, whatever remains buffered is flushed so the
        // file still ends.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) writePage(og);
            eos = true;
        }
    }
    // Tears down in reverse order of setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

}  // namespace Kalder
