/*
 * Turns queued commands and the samples they name into one stream of output. Mix first drains the
 * queue through Apply, then builds each output sample: the voices at their own pitch, scaled down
 * together, plus the fading music slots, all through the limiter. An empty span marks a voice or
 * slot as free. Voices, slots and limiter gain change only inside Mix, so the queue is all that
 * the two threads share.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The change of gain per sample that takes a fade from 0 to 1 in MUSIC_FADE_SECONDS.
constexpr float FADE_STEP = 1.0f / (Mixer::MUSIC_FADE_SECONDS * AUDIO_SAMPLE_RATE);
// The limiter lets go over about a tenth of a second once a peak has passed.
constexpr float LIMITER_RELEASE = 1.0f / (0.1f * AUDIO_SAMPLE_RATE);

}  // namespace

void Mixer::Apply(const MixerCommand& command) {
    switch (command.kind) {
        case MixerCommand::Kind::PlayEffect: StartVoice(command); break;
        case MixerCommand::Kind::PlayMusic: StartMusic(command.samples); break;
        case MixerCommand::Kind::Pause: paused_ = true; break;
        case MixerCommand::Kind::Resume: paused_ = false; break;
    }
}

// Takes the first free voice, else the one with the lowest started number. The lower bound on
// pitch keeps the step above zero, so a voice always moves on and ends.
void Mixer::StartVoice(const MixerCommand& command) {
    if (command.samples.empty()) return;
    Voice* chosen = &voices_[0];
    for (Voice& voice : voices_) {
        if (voice.samples.empty()) {
            chosen = &voice;
            break;
        }
        if (voice.started < chosen->started) chosen = &voice;
    }
    *chosen = {command.samples, 0, std::clamp(command.pitch, 0.125f, 8.0f), std::clamp(command.volume, 0.0f, 1.0f),
               ++voiceCounter_};
}

void Mixer::StartMusic(std::span<const float> samples) {
    // Asking for the loop that is already current lets it play on instead of starting over.
    for (MusicSlot& slot : music_)
        if (slot.current && slot.samples.data() == samples.data() && slot.samples.size() == samples.size()) return;
    // With no slot current both fade out, which is all an empty command needs.
    for (MusicSlot& slot : music_) slot.current = false;
    if (samples.empty()) return;
    // The quieter slot makes way; a loop still fading out there stops at once.
    MusicSlot& slot = music_[0].gain <= music_[1].gain ? music_[0] : music_[1];
    // Starts silent and rises in Mix. If A has faded to 0.7 and B risen to 0.3 when C arrives, C
    // takes B's slot and A goes on fading.
    slot = {samples, 0, 0, true};
}

void Mixer::Mix(std::span<float> out) {
    // Commands are taken before the pause check, or a Resume could never end the pause.
    MixerCommand command;
    while (commands_.Pop(command)) Apply(command);
    if (paused_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    for (float& sample : out) {
        float sum = 0;
        for (Voice& voice : voices_) {
            if (voice.samples.empty()) continue;
            const auto index = static_cast<std::size_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
            // Linear interpolation: position 2.25 gives three quarters of sample 2 and one quarter
            // of sample 3. Past the last sample the neighbour counts as silence.
            const float next = index + 1 < voice.samples.size() ? voice.samples[index + 1] : 0.0f;
            sum += voice.gain * (voice.samples[index] + fraction * (next - voice.samples[index]));
            voice.position += voice.step;
            // Frees the voice before its index could run past the samples.
            if (voice.position >= static_cast<double>(voice.samples.size())) voice.samples = {};
        }
        sum *= EFFECTS_HEADROOM;
        for (MusicSlot& slot : music_) {
            if (slot.samples.empty()) continue;
            slot.gain = slot.current ? std::min(1.0f, slot.gain + FADE_STEP) : slot.gain - FADE_STEP;
            // A slot that is no longer current is freed once silent, ready for the next loop.
            if (slot.gain <= 0 && !slot.current) {
                slot = {};
                continue;
            }
            sum += slot.gain * slot.samples[slot.position];
            if (++slot.position == slot.samples.size()) slot.position = 0;
        }
        // Instant attack, so no peak passes the ceiling; a slow release, so it does not pump.
        const float level = std::abs(sum) * limiterGain_;
        // A sum of 1.9 at gain 1 sets the gain to 0.5, giving 0.95. The sum cannot be zero here,
        // as the level is above LIMIT.
        if (level > LIMIT) limiterGain_ = LIMIT / std::abs(sum);
        else limiterGain_ = std::min(1.0f, limiterGain_ + LIMITER_RELEASE);
        // The clamp catches a release step that lifts a level just under the ceiling over it.
        sample = std::clamp(sum * limiterGain_, -LIMIT, LIMIT);
    }
}

int Mixer::PlayingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.samples.empty(); }));
}

}  // namespace platform
