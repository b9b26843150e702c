// Mixer: sums the playing effects and the music into the device's buffer. It runs on the audio
// device's thread (SDL's callback) and takes the game's commands from a fixed queue: Mix neither
// locks nor allocates. Up to MAX_VOICES effects sound at once; a new one past that takes the
// oldest one's voice. The music has two slots, so that a new loop fades in while the old one
// fades out. The sum goes through headroom and a limiter, so the output never passes full scale.
//
// The samples a command names must outlive the mixer: the Audio service that owns both keeps
// every sound it loaded until after the device is closed.
#pragma once

#include "platform/audio/CommandQueue.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {

struct MixerCommand {
    enum class Kind { PlayEffect, PlayMusic, Pause, Resume };
    Kind kind = Kind::PlayEffect;
    std::span<const float> samples;  // PlayEffect, PlayMusic (empty: the music fades out)
    float volume = 1;                // PlayEffect
    float pitch = 1;                 // PlayEffect: 2 an octave up, 0.5 an octave down
};

class Mixer {
public:
    static constexpr int MAX_VOICES = 16;
    static constexpr float MUSIC_FADE_SECONDS = 0.8f;
    static constexpr float EFFECTS_HEADROOM = 0.5f;  // what each effect gets of full scale
    static constexpr float LIMIT = 0.95f;            // the limiter's ceiling

    // Game thread. False when the queue is full (the command is dropped).
    bool Submit(const MixerCommand& command) { return commands_.Push(command); }

    // Device thread: fills `out` (mono, AUDIO_SAMPLE_RATE) with the next samples.
    void Mix(std::span<float> out);

    // Device thread; for tests and the null device.
    int PlayingVoices() const;

private:
    struct Voice {
        std::span<const float> samples;
        double position = 0;
        float step = 1;
        float gain = 0;
        std::uint32_t started = 0;  // the voice's age: a higher number started later
    };
    struct MusicSlot {
        std::span<const float> samples;
        std::size_t position = 0;
        float gain = 0;  // rises to 1 while the slot is current, falls to 0 once replaced
        bool current = false;
    };

    void Apply(const MixerCommand& command);
    void StartVoice(const MixerCommand& command);
    void StartMusic(std::span<const float> samples);

    CommandQueue<MixerCommand, 256> commands_;
    std::array<Voice, MAX_VOICES> voices_{};
    std::array<MusicSlot, 2> music_{};
    std::uint32_t voiceCounter_ = 0;
    float limiterGain_ = 1;
    bool paused_ = false;
};

}  // namespace platform
