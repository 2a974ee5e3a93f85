#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Kalder {

// A tracker module (MOD, XM, S3M, IT ...) played through libxmp at the mixer's rate. Loading and
// player set-up happen on the main thread; afterwards only the audio thread touches it, through
// Restart, JumpTo and Mix, none of which allocate.
class ModuleStream {
public:
    // A module file is read whole (a regular file of at most this many bytes) and played from memory.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    // Null with a reason in `error` when the file is missing, not a regular file, too large or no module.
    static std::unique_ptr<ModuleStream> Load(const std::string& path, int rate, std::string& error);
    // The same for a module's bytes; the player keeps its own copy.
    static std::unique_ptr<ModuleStream> FromMemory(const uint8_t* data, size_t size, int rate, std::string& error);
    ~ModuleStream();
    ModuleStream(const ModuleStream&) = delete;
    ModuleStream& operator=(const ModuleStream&) = delete;

    // From the start of pattern order `order` (0 when negative).
    void Restart(int order);
    void JumpTo(int order);
    // Adds `frames` stereo frames, scaled by the gains; false once a song played `once` has ended.
    bool Mix(float* accum, int frames, float gainLeft, float gainRight, bool once);

private:
    explicit ModuleStream(void* context) : context_(context) {}

    void* context_;                    // xmp_context
    const int16_t* pending_ = nullptr; // rendered frames not yet mixed
    int pendingFrames_ = 0;
    int loopBase_ = -1;                // loop counter at the start, read from the first frame
    bool ended_ = false;
};

} // namespace Kalder
