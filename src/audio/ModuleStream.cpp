/*
 * Wraps a libxmp player context. Loading reads the file whole and checks its size, then creates a
 * context, loads the module from memory and starts the player at a clamped rate. Each failure sets
 * `error` and frees what was already made. Mix pulls rendered frames from libxmp one player frame
 * at a time and adds their interleaved 16-bit stereo samples, scaled by the gains, into the float
 * accumulator. For a song played once it watches libxmp's loop counter. Restart resets that
 * pending state.
 */
#include "audio/ModuleStream.h"

#include <xmp.h>

#include <algorithm>

#include "platform/Files.h"

namespace Kalder {

std::unique_ptr<ModuleStream> ModuleStream::Load(const std::string& path, int rate, std::string& error) {
    // The file is read with kMaxFileBytes as its limit, so a larger file fails here with the
    // reader's reason.
    const platform::FileRead file = platform::ReadFile(path, kMaxFileBytes);
    if (!file.Ok()) {
        error = file.status == platform::FileRead::Status::Missing ? "no such file" : file.problem;
        return nullptr;
    }
    return FromMemory(file.bytes.data(), file.bytes.size(), rate, error);
}

std::unique_ptr<ModuleStream> ModuleStream::FromMemory(const uint8_t* data, size_t size, int rate, std::string& error) {
    // libxmp refuses an empty buffer only after looking at it.
    if (size == 0 || size > kMaxFileBytes) {
        error = "not a module libxmp can read";
        return nullptr;
    }
    xmp_context ctx = xmp_create_context();
    if (!ctx) {
        error = "no memory for a module player";
        return nullptr;
    }
    if (xmp_load_module_from_memory(ctx, data, long(size)) != 0) {
        error = "not a module libxmp can read";
        xmp_free_context(ctx);
        return nullptr;
    }
    // The rate is clamped: 96000 becomes 48000 and 4000 becomes 8000. Format 0 asks libxmp for
    // signed 16-bit stereo, which Mix relies on.
    if (xmp_start_player(ctx, std::clamp(rate, 8000, 48000), 0) != 0) {
        error = "module player could not start";
        // Cleanup runs in the reverse order of set-up.
        xmp_release_module(ctx);
        xmp_free_context(ctx);
        return nullptr;
    }
    return std::unique_ptr<ModuleStream>(new ModuleStream(ctx));
}

ModuleStream::~ModuleStream() {
    auto ctx = static_cast<xmp_context>(context_);
    // The player is ended before the module is released and the context freed, the same reverse
    // order as in FromMemory.
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

void ModuleStream::Restart(int order) {
    auto ctx = static_cast<xmp_context>(context_);
    // Setting the position after the restart also drops a jump the player may have pending at the
    // song's end, which would otherwise count as one more loop.
    xmp_restart_module(ctx);
    xmp_set_position(ctx, order > 0 ? order : 0);
    // Leftover frames from the old position are dropped, and the loop base is read again from the
    // next frame.
    pending_ = nullptr;
    pendingFrames_ = 0;
    loopBase_ = -1;
    ended_ = false;
}

void ModuleStream::JumpTo(int order) {
    if (order >= 0) xmp_set_position(static_cast<xmp_context>(context_), order);
}

bool ModuleStream::Mix(float* accum, int frames, float gainLeft, float gainRight, bool once) {
    auto ctx = static_cast<xmp_context>(context_);
    int emptyFrames = 0;
    while (frames > 0 && !ended_) {
        if (pendingFrames_ == 0) {
            if (xmp_play_frame(ctx) != 0) {
                ended_ = true;
                break;
            }
            xmp_frame_info info;
            xmp_get_frame_info(ctx, &info);
            // The first frame after a start or restart sets the base count.
            if (loopBase_ < 0) loopBase_ = info.loop_count;
            // For example, with loopBase_ 0, the first frame whose loop_count reads 1 ends a song
            // played once, before any of that frame is mixed.
            if (once && info.loop_count > loopBase_) {
                ended_ = true;
                break;
            }
            pending_ = static_cast<const int16_t*>(info.buffer);
            // buffer_size is in bytes at 4 bytes per stereo frame, so 3528 bytes give 882 frames.
            pendingFrames_ = info.buffer_size / 4;
            if (pendingFrames_ == 0) {
                // A player that keeps rendering nothing has nothing more to give.
                if (++emptyFrames > 64) ended_ = true;
                continue;
            }
        }
        // Frames left over from a player frame stay pending for the next call.
        int n = std::min(frames, pendingFrames_);
        for (int i = 0; i < n; ++i) {
            accum[i * 2] += float(pending_[i * 2]) * gainLeft;
            accum[i * 2 + 1] += float(pending_[i * 2 + 1]) * gainRight;
        }
        accum += n * 2;
        pending_ += n * 2;
        pendingFrames_ -= n;
        frames -= n;
    }
    // Frames not filled after the end are left as they were in `accum`.
    return !ended_;
}

} // namespace Kalder
