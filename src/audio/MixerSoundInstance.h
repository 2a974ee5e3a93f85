#pragma once
#include "audio/Mixer.h"
#include "audio/SoundData.h"
#include "audio/SoundManager.h"

namespace Kalder {

class MixerSoundManager;

// An effect instance on one mixer voice. It shares the loaded sound data (no copy) and keeps it
// alive while the voice may still read it. Its gain is the attenuation of its own volume times the
// manager's, combined with the pan.
class MixerSoundInstance final : public SoundInstance {
public:
    MixerSoundInstance(const MixerSoundManager& manager, Mixer& mixer, int voice, SoundDataPtr sound);
    ~MixerSoundInstance() override;

    void Release() override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;

    // Sends volume and pan to the voice again (after the manager's volume changed).
    void ApplyGains();

private:
    VoiceRequest Gains(VoiceRequest request) const;

    const MixerSoundManager& manager_;
    Mixer& mixer_;
    const int voice_;
    SoundDataPtr sound_;
    double volume_ = 1.0;
    int pan_ = 0;
    bool autoRelease_ = false;
    bool hasPlayed_ = false;
    bool released_ = false;
};

} // namespace Kalder
