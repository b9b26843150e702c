#include "platform/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {

float Envelope::At(float t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < sustain) return 1.0f - punch * (t / sustain);
    t -= sustain;
    if (t < release) return (1.0f - punch) * (1.0f - t / release);
    return 0;
}

float Oscillator::WhiteNoise() {
    // xorshift32: quick, and the same on every machine.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Oscillator::Next(Wave wave, double frequency, float duty) {
    const auto eighthBefore = static_cast<int>(phase_ * 8);
    phase_ += frequency / AUDIO_SAMPLE_RATE;  // below the sample rate, so less than a period a sample
    if (phase_ >= 1) phase_ -= 1;
    const auto p = static_cast<float>(phase_);
    switch (wave) {
        case Wave::Square: {
            // The two levels balance over a period (no offset from zero whatever the duty), the
            // larger one at full scale.
            const float high = duty <= 0.5f ? 1.0f : (1.0f - duty) / duty;
            const float low = duty <= 0.5f ? duty / (1.0f - duty) : 1.0f;
            return p < duty ? high : -low;
        }
        case Wave::Triangle: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case Wave::Saw: return 2.0f * p - 1.0f;
        case Wave::Sine: {
            // sin(pi t) for t in -1..1 as a parabola, bent once more: within 0.1% of full scale of
            // a sine, and much quicker.
            const float t = p < 0.5f ? 2.0f * p : 2.0f * p - 2.0f;
            const float y = 4.0f * t * (1.0f - std::abs(t));
            return 0.775f * y + 0.225f * y * std::abs(y);
        }
        case Wave::Noise:
            // A new value eight times a period: the pitched hiss of the old sound chips.
            if (static_cast<int>(phase_ * 8) != eighthBefore) heldNoise_ = WhiteNoise();
            return heldNoise_;
    }
    return 0;
}

void CheckRange(DataIssues& issues, std::string_view field, float value, float low, float high) {
    if (!(value >= low && value <= high))  // also NaN
        issues.Error(field, fmt::format("{0} is outside {1}..{2}", value, low, high));
}

void CheckEnvelope(const Envelope& envelope, std::string_view field, float maxLength, DataIssues& issues) {
    CheckRange(issues, fmt::format("{0}/attack", field), envelope.attack, 0, maxLength);
    CheckRange(issues, fmt::format("{0}/sustain", field), envelope.sustain, 0, maxLength);
    CheckRange(issues, fmt::format("{0}/release", field), envelope.release, 0, maxLength);
    CheckRange(issues, fmt::format("{0}/punch", field), envelope.punch, 0, 1);
    if (envelope.Length() > maxLength)
        issues.Error(field, fmt::format("lasts {0:.2f} s, at most {1} s", envelope.Length(), maxLength));
    else if (envelope.Length() <= 0)
        issues.Error(field, "lasts no time at all");
}

std::uint64_t SampleHash(std::span<const float> samples) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const float sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> (8 * byte));
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace platform
