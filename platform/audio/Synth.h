// Synth: the oscillators and envelopes the game's sounds are made of, in the manner of the classic
// 8-bit effect generators. Everything here is a pure function of its settings: the same settings
// give the same samples on every run (noise comes from a seeded generator of its own).
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Every sound of the game is mono at this rate, and so is the mix.
inline constexpr int AUDIO_SAMPLE_RATE = 44100;

enum class Wave { Square, Triangle, Saw, Sine, Noise };
template <>
inline constexpr auto EnumNames<Wave> = std::array{"Square", "Triangle", "Saw", "Sine", "Noise"};

// A tone's shape over time: rises in `attack`, holds for `sustain` (sinking from full to
// 1 - `punch` on the way, a struck note's bite), fades out in `release`. Seconds.
struct Envelope {
    float attack = 0.005f;
    float sustain = 0.1f;
    float release = 0.1f;
    float punch = 0;

    template <class V>
    static void Fields(V& v, Envelope& c) {
        v("attack", c.attack);
        v("sustain", c.sustain);
        v("release", c.release);
        v("punch", c.punch);
    }

    float Length() const { return attack + sustain + release; }
    // The level at `t` seconds after the start, in 0..1.
    float At(float t) const;
};

// One running oscillator: a phase in 0..1 and the noise generator behind the Noise wave.
class Oscillator {
public:
    explicit Oscillator(std::uint32_t seed) : noiseState_(seed ? seed : 0x9e3779b9u) {}

    // The next sample of `wave` at `frequency` Hz, in -1..1. `duty` is the share of a square
    // wave's period spent high.
    float Next(Wave wave, double frequency, float duty);
    // White noise in -1..1, from the same generator.
    float WhiteNoise();

private:
    double phase_ = 0;
    float heldNoise_ = 0;
    std::uint32_t noiseState_;
};

// Data errors shared by the effects and the music: a setting outside low..high (or not a number),
// and an envelope with negative times, a punch outside 0..1 or a length beyond `maxLength` s.
void CheckRange(DataIssues& issues, std::string_view field, float value, float low, float high);
void CheckEnvelope(const Envelope& envelope, std::string_view field, float maxLength, DataIssues& issues);

// FNV-1a over the samples as 16-bit values: what two syntheses of the same data agree on.
std::uint64_t SampleHash(std::span<const float> samples);

}  // namespace platform
