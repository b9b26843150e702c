/*
 * Keeps the game's sounds by name, decides which requests may be heard and turns them into mixer
 * commands. A load stores only a closure; the samples are made later by Synthesize, reached from
 * AfterFrame in loading order, from Play when an effect is wanted early, or from SynthesizeAll.
 * Commands carry spans into the stored samples, so samples once made stay unchanged. The music
 * switches and PlayMusic all end in UpdateMusic, which compares the loop wanted with the one last
 * handed over.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"

namespace platform {

Audio::Audio() : device_(std::make_unique<NullAudioDevice>()) { history_.reserve(MAX_HISTORY); }

// The device first: after it is closed no thread reads the sounds any more.
Audio::~Audio() { device_.reset(); }

Audio::SoundId Audio::Add(std::string_view name, bool music, std::function<std::vector<float>()> synthesize) {
    // Effects and music share one set of names: loading music under an effect's name returns the
    // effect's id, which PlayMusic then treats as no music.
    if (const SoundId known = Find(name); known != NO_SOUND) return known;
    // Each Sound has its own allocation, so pointers from Get stay valid while the vector grows.
    sounds_.push_back(std::make_unique<Sound>(Sound{std::string(name), music, 0, {}, std::move(synthesize)}));
    return static_cast<SoundId>(sounds_.size() - 1);
}

Audio::SoundId Audio::Load(std::string_view name, std::shared_ptr<const SoundEffect> effect) {
    // The closure shares ownership of the effect, which keeps it alive until its turn comes.
    return Add(name, false, [effect] { return effect->Synthesize(); });
}

Audio::SoundId Audio::Load(std::string_view name, std::shared_ptr<const MusicLoop> music) {
    return Add(name, true, [music] { return music->Synthesize(); });
}

void Audio::Synthesize(Sound& sound) {
    if (!sound.synthesize) return;
    sound.samples = sound.synthesize();
    // Marks the sound as made, even if it came out empty, and lets go of the asset the closure
    // held.
    sound.synthesize = nullptr;
}

void Audio::SynthesizeAll() {
    for (const auto& sound : sounds_) Synthesize(*sound);
    synthesized_ = sounds_.size();
    UpdateMusic();
}

void Audio::AfterFrame(float seconds) {
    if (synthesized_ < sounds_.size()) {
        // An effect that Play already made still uses up its turn here, at no cost.
        Synthesize(*sounds_[synthesized_++]);
        UpdateMusic();  // the loop wanted may have just been made
    }
    device_->AfterFrame(mixer_, seconds);
}

Audio::SoundId Audio::Find(std::string_view name) const {
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i]->name == name) return static_cast<SoundId>(i);
    return NO_SOUND;
}

Audio::Sound* Audio::At(SoundId id) {
    return id >= 0 && static_cast<std::size_t>(id) < sounds_.size() ? sounds_[static_cast<std::size_t>(id)].get()
                                                                      : nullptr;
}

const Audio::Sound* Audio::Get(SoundId id) const { return const_cast<Audio*>(this)->At(id); }

void Audio::Play(SoundId effect, float volume, float pitch, double time) {
    Sound* sound = At(effect);
    // A refused request leaves no trace: neither the count nor the history changes.
    if (!sound || sound->music || !SoundHeard() || paused_) return;
    Synthesize(*sound);
    ++sound->plays;
    if (history_.size() < MAX_HISTORY) history_.push_back({effect, time, volume, pitch});
    mixer_.Submit({MixerCommand::Kind::PlayEffect, sound->samples, volume, pitch});
}

void Audio::Play(std::string_view effect, float volume, float pitch, double time) {
    Play(Find(effect), volume, pitch, time);
}

void Audio::PlayMusic(SoundId music) {
    const Sound* sound = Get(music);
    // An effect's id or an unknown one counts as none, so the current music fades out.
    wantedMusic_ = sound && sound->music ? music : NO_SOUND;
    UpdateMusic();
}

void Audio::SetMusicOn(bool on) {
    musicOn_ = on;
    UpdateMusic();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    UpdateMusic();
}

void Audio::SetPaused(bool paused) {
    // Only a change is sent, so repeated calls do not fill the queue.
    if (paused == paused_) return;
    paused_ = paused;
    mixer_.Submit({paused ? MixerCommand::Kind::Pause : MixerCommand::Kind::Resume, {}, 1, 1});
}

const Audio::Sound* Audio::CurrentMusic() const { return MusicHeard() ? Get(wantedMusic_) : nullptr; }

// The mixer gets a loop once it is made; until then it plays what it had.
void Audio::UpdateMusic() {
    const Sound* wanted = MusicHeard() ? Get(wantedMusic_) : nullptr;
    // heardMusic_ stays as it was, so the call after synthesis still sees a difference and submits
    // the loop.
    if (wanted && wanted->synthesize) return;
    const SoundId heard = wanted ? wantedMusic_ : NO_SOUND;
    if (heard == heardMusic_) return;
    heardMusic_ = heard;
    mixer_.Submit({MixerCommand::Kind::PlayMusic, wanted ? std::span<const float>(wanted->samples) : std::span<const float>{},
                   1, 1});
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // device_ is never left null, because AfterFrame and Device() dereference it unchecked.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace platform
