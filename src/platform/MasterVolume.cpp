/*
 * Reads and sets the "Master" playback volume of ALSA's default mixer as a fraction from 0 to 1.
 * Each public call builds a MasterControl, whose constructor opens, attaches, loads and looks up
 * the element; its destructor closes the mixer when the call returns. If any step fails, Found is
 * false, reads give 1.0 and writes do nothing. Without ALSA the same two functions are fixed
 * stubs.
 */
#include "platform/MasterVolume.h"

#ifdef ORRIN_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace Kalder::platform {

#ifdef ORRIN_HAVE_ALSA
namespace {

// Installed as ALSA's error handler so that failed lookups print nothing to standard error.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The opened default mixer and its "Master" element; closes itself.
class MasterControl {
public:
    MasterControl() {
        snd_lib_error_set_handler(QuietAlsa);
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        snd_mixer_selem_id_t* sid = nullptr;
        // A failure here leaves elem_ null, so Found is false, while mixer_ stays set for the
        // destructor to close.
        if (snd_mixer_attach(mixer_, "default") < 0 || snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 ||
            snd_mixer_load(mixer_) < 0 || snd_mixer_selem_id_malloc(&sid) < 0)
            return;
        snd_mixer_selem_id_set_index(sid, 0);
        snd_mixer_selem_id_set_name(sid, "Master");
        snd_mixer_elem_t* elem = snd_mixer_find_selem(mixer_, sid);
        snd_mixer_selem_id_free(sid);
        // Requiring max_ > min_ keeps Get and Set from dividing by a zero-width range.
        if (elem && snd_mixer_selem_has_playback_volume(elem) &&
            snd_mixer_selem_get_playback_volume_range(elem, &min_, &max_) == 0 && max_ > min_)
            elem_ = elem;
    }
    ~MasterControl() {
        if (mixer_) snd_mixer_close(mixer_);
    }
    MasterControl(const MasterControl&) = delete;
    MasterControl& operator=(const MasterControl&) = delete;

    bool Found() const { return elem_ != nullptr; }

    double Get() const {
        long value = 0;
        // Only the front-left channel is read, and a failed read counts as full volume.
        if (snd_mixer_selem_get_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0) return 1.0;
        return double(value - min_) / double(max_ - min_);
    }

    void Set(double volume) {
        // The game thinks in 16-bit steps of the full range, as the original mixer did.
        long steps = long(volume * 65535);
        if (steps < 0) steps = 0;
        if (steps > 65535) steps = 65535;
        // With a range of 0..87 and volume 0.5, steps is 32767 and 87 * 32767 / 65535 gives 43.
        // The clamp above keeps out-of-range input within the element's range.
        snd_mixer_selem_set_playback_volume_all(elem_, min_ + (max_ - min_) * steps / 65535);
    }

private:
    snd_mixer_t* mixer_ = nullptr;
    snd_mixer_elem_t* elem_ = nullptr;
    long min_ = 0, max_ = 0;
};

} // namespace

double GetSystemMasterVolume() {
    MasterControl master;
    return master.Found() ? master.Get() : 1.0;
}

void SetSystemMasterVolume(double volume) {
    MasterControl master;
    if (master.Found()) master.Set(volume);
}

#else

double GetSystemMasterVolume() { return 1.0; }
void SetSystemMasterVolume(double) {}

#endif

} // namespace Kalder::platform
