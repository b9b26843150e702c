// Audio: the sound of the game, an engine service (GetScene().Service<Audio>()). Gameplay code
// loads its effects and music once from their scene data and then plays them by name or by the
// id a load returns. A load only takes note: the samples are synthesized one sound a frame after
// the frames that loaded them (so the game's start does not wait for its music), or at once
// when an effect is played before its turn. Playing is an effect with a volume and a pitch, one music loop at a
// time (a new one cross-fades with the old). The service hands the mixer its commands through a
// fixed queue, so playing never waits for the device's thread.
//
// Three switches decide what is heard: Sound (the effects), Music (the loop) and mute (both,
// for this run only: `--mute`). While the game is paused nothing plays: the mix halts where it
// stands and effects asked for are dropped. Whatever was played is remembered here (a count per
// effect and the run's first MAX_HISTORY plays in order), the same with every device.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SoundEffect;
class MusicLoop;

class Audio {
public:
    using SoundId = std::int32_t;  // -1: none
    static constexpr SoundId NO_SOUND = -1;
    static constexpr std::size_t MAX_HISTORY = 4096;

    struct Sound {
        std::string name;
        bool music = false;
        std::int64_t plays = 0;  // effects: times played
        std::vector<float> samples;
        std::function<std::vector<float>()> synthesize;  // empty once the samples are made
    };
    struct Played {
        SoundId sound;
        double time;  // game time
        float volume;
        float pitch;
    };

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Takes the sound under `name`; a name loaded before keeps its first sound.
    SoundId Load(std::string_view name, std::shared_ptr<const SoundEffect> effect);
    SoundId Load(std::string_view name, std::shared_ptr<const MusicLoop> music);
    // Synthesizes every sound not made yet (tests, tools).
    void SynthesizeAll();
    SoundId Find(std::string_view name) const;
    const Sound* Get(SoundId id) const;
    std::span<const std::unique_ptr<Sound>> Sounds() const { return sounds_; }

    // An effect, unless Sound is off, the run is muted or the game is paused. Pitch 1 is the
    // sound as made, 2 an octave up. An unknown id or name, or a music loop, plays nothing.
    void Play(SoundId effect, float volume = 1, float pitch = 1, double time = 0);
    void Play(std::string_view effect, float volume = 1, float pitch = 1, double time = 0);
    // The loop the game wants now (NO_SOUND: none); heard while Music is on and the run not muted.
    void PlayMusic(SoundId music);

    void SetSoundOn(bool on) { soundOn_ = on; }
    void SetMusicOn(bool on);
    void SetMuted(bool muted);
    void SetPaused(bool paused);
    bool SoundHeard() const { return soundOn_ && !muted_; }
    bool MusicHeard() const { return musicOn_ && !muted_; }
    bool Paused() const { return paused_; }
    // The loop heard now: null while there is none, Music is off or the run is muted.
    const Sound* CurrentMusic() const;

    std::span<const Played> History() const { return history_; }

    // Replaces the device; null puts back the null device. The window lends its device this way
    // and takes it back before SDL goes.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device_; }
    Mixer& GetMixer() { return mixer_; }
    // The frame's end (step 8 of the frame): the next sound waiting is synthesized, then a device
    // without a thread of its own mixes the frame's length of sound.
    void AfterFrame(float seconds);

private:
    SoundId Add(std::string_view name, bool music, std::function<std::vector<float>()> synthesize);
    Sound* At(SoundId id);
    static void Synthesize(Sound& sound);
    void UpdateMusic();

    std::vector<std::unique_ptr<Sound>> sounds_;  // never freed before the device is closed
    std::vector<Played> history_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    SoundId wantedMusic_ = NO_SOUND;
    SoundId heardMusic_ = NO_SOUND;  // as handed to the mixer
    std::size_t synthesized_ = 0;     // the sounds before this one are all made
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace platform
