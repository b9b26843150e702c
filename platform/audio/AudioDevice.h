// AudioDevice: where the mix goes. The window opens SDL's device (SdlAudioDevice.h), whose thread
// pulls the mix; every other run keeps the null device, which mixes each frame's length of sound
// into a scratch buffer of its own and hears nothing, so that tests see the same mix the speakers
// would (and its peak) without a sound card.
#pragma once

#include "platform/audio/Mixer.h"

#include <memory>
#include <vector>

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Once a frame, with the frame's length: a device that is not pulled by a thread of its own
    // mixes now.
    virtual void AfterFrame(Mixer& mixer, float seconds) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    // With `capture`, every sample mixed is appended there as well (for a recording of a run).
    explicit NullAudioDevice(std::vector<float>* capture = nullptr) : capture_(capture) {}

    void AfterFrame(Mixer& mixer, float seconds) override;
    // The largest magnitude mixed so far.
    float Peak() const { return peak_; }

private:
    static constexpr std::size_t SCRATCH_SAMPLES = 4096;  // a longer frame is mixed in parts

    std::vector<float>* capture_;
    std::vector<float> scratch_ = std::vector<float>(SCRATCH_SAMPLES);
    double owed_ = 0;  // samples of the frames so far not mixed yet (a fraction of one)
    float peak_ = 0;
};

}  // namespace platform
