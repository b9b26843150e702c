#include "platform/audio/AudioDevice.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace platform {

void NullAudioDevice::AfterFrame(Mixer& mixer, float seconds) {
    owed_ += static_cast<double>(std::max(seconds, 0.0f)) * AUDIO_SAMPLE_RATE;
    auto count = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(count);
    do {  // at least one call, so that the frame's commands are taken even on a frame of no time
        const std::size_t part = std::min(count, scratch_.size());
        const std::span<float> out(scratch_.data(), part);
        mixer.Mix(out);
        for (const float sample : out) peak_ = std::max(peak_, std::abs(sample));
        if (capture_) capture_->insert(capture_->end(), out.begin(), out.end());
        count -= part;
    } while (count > 0);
}

}  // namespace platform
