/*
 * Reports sound settings that are out of range and turns the settings into samples. Synthesize
 * does not rely on CheckData having run: it first brings the numeric settings it uses into range,
 * then runs one oscillator for the envelope's length. Both methods spell out the same limits, so a
 * range changed in one must change in the other.
 */
#include "platform/audio/SoundEffect.h"

#include "platform/core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float MIN_FREQUENCY = 20;
constexpr float MAX_FREQUENCY = 12000;

// Limits each time alone, then shrinks all three by one factor if their sum is still too long,
// which keeps their proportions: with a limit of 4, times of 4, 2 and 2 become 2, 1 and 1.
Envelope Clamped(Envelope envelope, float maxLength) {
    const auto time = [maxLength](float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, maxLength) : 0.0f; };
    envelope.attack = time(envelope.attack);
    envelope.sustain = time(envelope.sustain);
    envelope.release = time(envelope.release);
    envelope.punch = std::isfinite(envelope.punch) ? std::clamp(envelope.punch, 0.0f, 1.0f) : 0.0f;
    const float length = envelope.Length();
    if (length > maxLength) {
        const float scale = maxLength / length;
        envelope.attack *= scale;
        envelope.sustain *= scale;
        envelope.release *= scale;
    }
    return envelope;
}

// Infinities take the fallback too, not the nearer limit; NaN needs the test because std::clamp
// would pass it on.
float Finite(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

void SoundEffect::CheckData(DataIssues& issues) const {
    CheckRange(issues, "frequency", frequency, MIN_FREQUENCY, MAX_FREQUENCY);
    CheckRange(issues, "sweep", sweep, -16, 16);
    CheckRange(issues, "vibratoDepth", vibratoDepth, 0, 12);
    CheckRange(issues, "vibratoRate", vibratoRate, 0, 60);
    CheckRange(issues, "duty", duty, 0.05f, 0.95f);
    CheckRange(issues, "noise", noise, 0, 1);
    CheckRange(issues, "volume", volume, 0, 1);
    CheckEnvelope(envelope, "envelope", MAX_LENGTH_SECONDS, issues);
}

std::vector<float> SoundEffect::Synthesize() const {
    const Envelope shape = Clamped(envelope, MAX_LENGTH_SECONDS);
    const float start = Finite(frequency, MIN_FREQUENCY, MAX_FREQUENCY, 440);
    const float octavesPerSecond = Finite(sweep, -16, 16, 0);
    // Semitones to octaves, the unit of the exponent below: 3 becomes 0.25.
    const float depth = Finite(vibratoDepth, 0, 12, 0) / 12.0f;
    const float rate = Finite(vibratoRate, 0, 60, 0);
    const float high = Finite(duty, 0.05f, 0.95f, 0.5f);
    const float noiseShare = Finite(noise, 0, 1, 0);
    const float gain = Finite(volume, 0, 1, 0);

    std::vector<float> samples(static_cast<std::size_t>(std::ceil(shape.Length() * AUDIO_SAMPLE_RATE)));
    Oscillator oscillator(static_cast<std::uint32_t>(seed));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / AUDIO_SAMPLE_RATE;
        const float vibrato = depth > 0 ? depth * std::sin(2.0f * 3.14159265f * rate * t) : 0.0f;
        // A sweep of 1 takes 440 Hz to 880 Hz in one second. The clamp keeps long sweeps below the
        // sample rate, as Oscillator::Next takes off at most one period a sample.
        const double pitch = std::clamp(static_cast<double>(start) * std::exp2(octavesPerSecond * t + vibrato),
                                        static_cast<double>(MIN_FREQUENCY), static_cast<double>(MAX_FREQUENCY));
        float sample = oscillator.Next(wave, pitch, high);
        if (noiseShare > 0) sample += noiseShare * (oscillator.WhiteNoise() - sample);
        samples[i] = std::clamp(sample * shape.At(t) * gain, -1.0f, 1.0f);
    }
    return samples;
}

REGISTER_ASSET(SoundEffect);

}  // namespace platform
