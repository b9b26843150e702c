// The audio's hot paths allocate nothing: the game thread's plays (recorded into a history
// reserved up front) and the device thread's mix of every voice and the music.
#include "support/AllocationCounter.h"

#include "platform/audio/Audio.h"
#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

TEST(AudioMixTest, PlayingAndMixingAllocateNothing) {
    platform::Audio audio;
    auto effect = std::make_shared<platform::SoundEffect>();
    auto music = std::make_shared<platform::MusicLoop>();
    music->instruments = {{"lead", platform::Wave::Square, 0.5f, 1, {}}};
    music->tracks = {{"lead", "C4 E4 G4 -"}};
    const platform::Audio::SoundId coin = audio.Load("coin", effect);
    audio.PlayMusic(audio.Load("loop", music));
    audio.SynthesizeAll();
    std::array<float, 1024> out{};
    audio.Play(coin);
    audio.GetMixer().Mix(out);

    const auto before = AllocationCounter::Count();
    for (int buffer = 0; buffer < 50; ++buffer) {
        for (int voice = 0; voice < platform::Mixer::MAX_VOICES; ++voice) audio.Play(coin, 0.5f, 1.5f);
        audio.GetMixer().Mix(out);
        audio.AfterFrame(1.0f / 60);  // the null device's own mix
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(audio.Get(coin)->plays, 1 + 50 * platform::Mixer::MAX_VOICES);
}

}  // namespace
