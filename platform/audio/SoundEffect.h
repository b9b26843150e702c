// SoundEffect: one effect as scene data (a file under data/sounds/), the settings it is
// synthesized from when the game loads it:
//
//   { "type": "SoundEffect", "wave": "Square", "frequency": 660, "sweep": 1.5,
//     "envelope": {"attack": 0.002, "sustain": 0.04, "release": 0.08, "punch": 0.3},
//     "duty": 0.25, "volume": 0.5 }
//
// The pitch starts at `frequency` and moves by `sweep` octaves a second; `vibratoDepth`
// semitones of vibrato at `vibratoRate` Hz wobble it; `noise` mixes white noise into the tone.
// The effect lasts as long as its envelope. The peak never passes `volume`, so never full scale.
#pragma once

#include "platform/audio/Synth.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"

#include <cstdint>
#include <vector>

namespace platform {

class SoundEffect final : public DataAsset {
public:
    static constexpr float MAX_LENGTH_SECONDS = 4;

    Wave wave = Wave::Square;
    float frequency = 440;
    float sweep = 0;
    float vibratoDepth = 0;
    float vibratoRate = 0;
    float duty = 0.5f;
    float noise = 0;
    float volume = 0.5f;
    Envelope envelope;
    std::int32_t seed = 1;  // of the noise

    template <class V>
    static void Fields(V& v, SoundEffect& c) {
        v("wave", c.wave);
        v("frequency", c.frequency);
        v("sweep", c.sweep);
        v("vibratoDepth", c.vibratoDepth);
        v("vibratoRate", c.vibratoRate);
        v("duty", c.duty);
        v("noise", c.noise);
        v("volume", c.volume);
        v("envelope", c.envelope);
        v("seed", c.seed);
    }
    void CheckData(DataIssues& issues) const;

    // The samples at AUDIO_SAMPLE_RATE. Settings out of their ranges are clamped into them, so
    // even unchecked data gives a bounded sound.
    std::vector<float> Synthesize() const;
};


}  // namespace platform
