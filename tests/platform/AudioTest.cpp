// The audio module: the synthesis of effects and music from their data (deterministic, never past
// full scale, bad settings reported at their place), the mixer (the oldest voice gives way, a
// burst of coins stays under the limiter's ceiling) and the service's switches and record.
#include "support/EngineTest.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicLoop.h"
#include "platform/audio/SoundEffect.h"
#include "platform/audio/Synth.h"
#include "platform/core/DataReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Audio;
using platform::DataIssues;
using platform::DataReport;
using platform::Mixer;
using platform::MixerCommand;
using platform::MusicLoop;
using platform::SoundEffect;
using platform::Wave;

// Takes the largest absolute value, so negative swings count as much as positive ones. An empty or
// silent buffer gives 0 and meets every upper bound, which is why tests that need audible output
// check a lower bound as well.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// Sweep, vibrato and noise are all switched on, so a test of one wave also runs the other stages
// of the synthesis. The first three envelope values are times that add up to the effect's length,
// 0.01 + 0.1 + 0.1 = 0.21 s; the fourth adds nothing to it.
std::shared_ptr<SoundEffect> Effect(Wave wave, float volume = 1) {
    auto effect = std::make_shared<SoundEffect>();
    effect->wave = wave;
    effect->volume = volume;
    effect->frequency = 300;
    effect->sweep = 2;
    effect->vibratoDepth = 1;
    effect->vibratoRate = 9;
    effect->noise = 0.3f;
    effect->envelope = {0.01f, 0.1f, 0.1f, 0.5f};
    return effect;
}

// Both tracks have 8 steps, as CheckData wants equal counts. At tempo 150 a beat lasts 60 / 150 =
// 0.4 s and a step half of that, 0.2 s, so the loop is 1.6 s long.
std::shared_ptr<MusicLoop> Loop() {
    auto music = std::make_shared<MusicLoop>();
    music->tempo = 150;
    music->volume = 1;
    music->instruments = {{"lead", Wave::Square, 0.5f, 1, {0.001f, 0.1f, 0.5f, 0}},
                          {"drum", Wave::Noise, 0.5f, 1, {0.001f, 0.01f, 0.1f, 0}}};
    music->tracks = {{"lead", "C4 E4 G4 C5 - - . B4"}, {"drum", "C8 . C8 . C8 . C8 C8"}};
    return music;
}

// Runs one check against a fresh report and flattens each error to "path: reason", in the order
// reported. The base path is empty, so paths start at the asset's own fields. Callers compare the
// whole list, so an extra, missing or reordered error fails the test.
std::vector<std::string> ErrorsOf(const std::function<void(DataIssues&)>& check) {
    DataReport report;
    DataIssues issues(report, "sounds/test.json", "");
    check(issues);
    std::vector<std::string> errors;
    for (const auto& error : report.Errors()) errors.push_back(error.path + ": " + error.reason);
    return errors;
}

TEST(SynthesisTest, GivesTheSameSamplesForTheSameDataAndNeverPassesFullScale) {
    for (const Wave wave : {Wave::Square, Wave::Triangle, Wave::Saw, Wave::Sine, Wave::Noise}) {
        const auto effect = Effect(wave);
        const std::vector<float> first = effect->Synthesize();
        // The length is rounded up, so a last, partly filled sample still counts.
        ASSERT_EQ(first.size(), static_cast<std::size_t>(std::ceil(0.21f * platform::AUDIO_SAMPLE_RATE)));
        EXPECT_EQ(platform::SampleHash(first), platform::SampleHash(effect->Synthesize()));
        EXPECT_LE(Peak(first), 1.0f);
        EXPECT_GT(Peak(first), 0.5f) << "a full-volume effect is loud";
    }
    auto seeded = Effect(Wave::Noise);
    seeded->seed = 2;
    EXPECT_NE(platform::SampleHash(seeded->Synthesize()), platform::SampleHash(Effect(Wave::Noise)->Synthesize()))
        << "the seed is part of the data";

    const auto music = Loop();
    const std::vector<float> loop = music->Synthesize();
    // 8 steps of 0.2 s, rounded to the nearest sample. The release of the last notes must not
    // lengthen the buffer, or the loop would drift from its tempo at each repeat.
    EXPECT_EQ(loop.size(), static_cast<std::size_t>(std::lround(8 * 0.2 * platform::AUDIO_SAMPLE_RATE)));
    EXPECT_EQ(platform::SampleHash(loop), platform::SampleHash(music->Synthesize()));
    EXPECT_LE(Peak(loop), 0.99f) << "two full-volume tracks are scaled under full scale";
    // Both tracks end on a sounding step, B4 and C8, so there is a tail to wrap round to the first
    // sample.
    EXPECT_GT(std::abs(loop.front()), 0.0f) << "the last note's release carries over the loop's seam";
}

// Synthesize is called here without CheckData before it, so it has to limit the values itself: a
// huge frequency, a sweep that is not a number, and envelope times that are negative or far too
// long.
TEST(SynthesisTest, UncheckedSettingsStillGiveABoundedSound) {
    auto wild = Effect(Wave::Saw, 7);
    wild->frequency = 1e9f;
    wild->sweep = NAN;
    wild->envelope = {100, -3, 1e30f, 4};
    const std::vector<float> samples = wild->Synthesize();
    // The extra sample leaves room for rounding the length up.
    EXPECT_LE(samples.size(), static_cast<std::size_t>(SoundEffect::MAX_LENGTH_SECONDS * platform::AUDIO_SAMPLE_RATE) + 1);
    EXPECT_LE(Peak(samples), 1.0f);
}

TEST(SoundDataTest, BadSettingsAreReportedAtTheirPlace) {
    auto effect = Effect(Wave::Square);
    effect->frequency = 5;
    effect->volume = 1.5f;
    effect->envelope.sustain = 9;
    // One bad value can give two errors: a sustain of 9 is outside its own range and also makes
    // the envelope last 0.01 + 0.1 + 9 = 9.11 s.
    EXPECT_EQ(ErrorsOf([&](DataIssues& issues) { effect->CheckData(issues); }),
              (std::vector<std::string>{"/frequency: 5 is outside 20..12000", "/volume: 1.5 is outside 0..1",
                                        "/envelope/sustain: 9 is outside 0..4", "/envelope: lasts 9.11 s, at most 4 s"}));

    auto music = Loop();
    // Steps are counted from 0, so H4 is step 2. This track now has 3 steps against the other's 8,
    // yet no difference in length is expected in the list, since the first track's notes cannot be
    // read.
    music->tracks[0].notes = "C4 E4 H4";
    music->tracks[1].instrument = "bass";
    music->instruments[1].name = "lead";
    EXPECT_EQ(ErrorsOf([&](DataIssues& issues) { music->CheckData(issues); }),
              (std::vector<std::string>{
                  "/instruments/1/name: \"lead\" is named twice",
                  "/tracks/0/notes: step 2 is no note (\"C4\", \"F#3\", \"Bb2\"), rest (\".\") or hold (\"-\")",
                  "/tracks/1/instrument: no instrument is named \"bass\""}));
    EXPECT_TRUE(music->Synthesize().empty()) << "data that makes no loop makes no samples";

    auto uneven = Loop();
    uneven->tracks[1].notes = "C8 .";
    EXPECT_EQ(ErrorsOf([&](DataIssues& issues) { uneven->CheckData(issues); }),
              (std::vector<std::string>{"/tracks/1/notes: 2 steps, but the first track has 8"}));
}

TEST(SoundDataTest, NotesReadAsNotesRestsAndHolds) {
    const platform::ParsedNotes parsed = platform::ParseNotes("  C4 F#3 Bb2 . -  A0 ");
    ASSERT_FALSE(parsed.badToken);
    ASSERT_EQ(parsed.steps.size(), 6u);
    // C4 is 60 and an octave is 12 semitones, so F#3 is 60 - 12 + 6 = 54 and Bb2 is 60 - 24 + 10 =
    // 46.
    const std::int32_t midi[] = {60, 54, 46};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parsed.steps[i].midi, midi[i]);
    EXPECT_EQ(parsed.steps[3].kind, platform::NoteStep::Kind::Rest);
    EXPECT_EQ(parsed.steps[4].kind, platform::NoteStep::Kind::Hold);
    EXPECT_EQ(parsed.steps[5].midi, 21);
    // In turn: a lower-case letter, an octave above 8, no octave, an unknown accidental, a digit
    // too many and a letter that is no note. Each is the only token, so the bad one is at index 0.
    for (const char* bad : {"c4", "C9", "C#", "Cx4", "C44", "H2"}) EXPECT_EQ(platform::ParseNotes(bad).badToken, 0u) << bad;
}

TEST(MixerTest, AVoicePastTheCapTakesTheOldestOnesPlace) {
    // Both sounds last a second, far longer than the two blocks of 64 samples, so no voice ends by
    // itself. Their samples are constant, so the output's level tells which voices are playing.
    const std::vector<float> longSound(platform::AUDIO_SAMPLE_RATE, 0.01f);
    const std::vector<float> marked(platform::AUDIO_SAMPLE_RATE, 0.5f);
    Mixer mixer;
    std::vector<float> out(64);
    mixer.Submit({MixerCommand::Kind::PlayEffect, marked, 1, 1});  // the oldest
    for (int i = 1; i < Mixer::MAX_VOICES; ++i) mixer.Submit({MixerCommand::Kind::PlayEffect, longSound, 1, 1});
    mixer.Mix(out);
    EXPECT_EQ(mixer.PlayingVoices(), Mixer::MAX_VOICES);
    const float withOldest = out.back();
    mixer.Submit({MixerCommand::Kind::PlayEffect, longSound, 1, 1});
    mixer.Mix(out);
    EXPECT_EQ(mixer.PlayingVoices(), Mixer::MAX_VOICES);
    // A voice at 0.5 gives way to one at 0.01, so the sum falls by 0.49 before the headroom is
    // applied.
    EXPECT_NEAR(out.back(), withOldest - 0.49f * Mixer::EFFECTS_HEADROOM, 1e-4f) << "the loud oldest voice is gone";
}

TEST(MixerTest, TwentyCoinsInASecondOverMusicStayUnderTheCeiling) {
    const std::vector<float> coin = Effect(Wave::Square, 1)->Synthesize();
    const std::vector<float> music = Loop()->Synthesize();
    Mixer mixer;
    mixer.Submit({MixerCommand::Kind::PlayMusic, music, 1, 1});
    std::vector<float> second;
    // A block is a twentieth of a second and a coin lasts 0.21 s at its own pitch, so coins
    // overlap. Each is a semitone above the last, from a pitch of 1 to 2^(19/12), about 3.
    std::vector<float> out(platform::AUDIO_SAMPLE_RATE / 20);
    for (int i = 0; i < 20; ++i) {
        mixer.Submit({MixerCommand::Kind::PlayEffect, coin, 1, std::exp2(static_cast<float>(i) / 12)});
        mixer.Mix(out);
        second.insert(second.end(), out.begin(), out.end());
    }
    EXPECT_LE(Peak(second), Mixer::LIMIT);
    EXPECT_GT(Peak(second), 0.5f);
}

TEST(MixerTest, PausedItHoldsItsPlaceInSilence) {
    const std::vector<float> sound(1000, 0.5f);
    Mixer mixer;
    std::vector<float> out(100);
    mixer.Submit({MixerCommand::Kind::PlayEffect, sound, 1, 1});
    mixer.Submit({MixerCommand::Kind::Pause, {}, 1, 1});
    mixer.Mix(out);
    EXPECT_EQ(Peak(out), 0.0f);
    // The paused voice still counts as playing, though the block it was mixed into is silent.
    EXPECT_EQ(mixer.PlayingVoices(), 1);
    mixer.Submit({MixerCommand::Kind::Resume, {}, 1, 1});
    mixer.Mix(out);
    EXPECT_NEAR(out.front(), 0.5f * Mixer::EFFECTS_HEADROOM, 1e-6f);
}

class AudioServiceTest : public EngineTest {
protected:
    Audio& audio() { return engine->GetAudio(); }
};

TEST_F(AudioServiceTest, SoundOffPlaysNoEffectWhileTheMusicFollowsItsOwnSwitch) {
    const Audio::SoundId coin = audio().Load("coin", Effect(Wave::Square));
    const Audio::SoundId loop = audio().Load("loop", Loop());
    EXPECT_EQ(audio().Load("coin", Effect(Wave::Saw)), coin) << "a name keeps its first sound";
    audio().PlayMusic(loop);
    audio().SetSoundOn(false);
    audio().Play(coin);
    audio().Play("coin");
    // No frame has run, so the coin has no samples yet: plays counts accepted requests, not sound
    // that came out.
    EXPECT_EQ(audio().Get(coin)->plays, 0);
    ASSERT_NE(audio().CurrentMusic(), nullptr);
    EXPECT_EQ(audio().CurrentMusic()->name, "loop");

    audio().SetSoundOn(true);
    audio().SetMusicOn(false);
    audio().Play("coin", 0.5f, 2);
    audio().Play("nothing");
    EXPECT_EQ(audio().Get(coin)->plays, 1);
    EXPECT_EQ(audio().CurrentMusic(), nullptr);
    // Only the one accepted request is on record; those made with the sound off and the unknown
    // name left no entry.
    ASSERT_EQ(audio().History().size(), 1u);
    EXPECT_EQ(audio().History()[0].pitch, 2);

    audio().SetMusicOn(true);
    audio().SetMuted(true);
    audio().Play(coin);
    EXPECT_EQ(audio().Get(coin)->plays, 1) << "a muted run plays nothing";
    EXPECT_EQ(audio().CurrentMusic(), nullptr);
}

TEST_F(AudioServiceTest, SoundsAreMadeOneAFrameAndTheMusicStartsOnceItsLoopIsMade) {
    const Audio::SoundId coin = audio().Load("coin", Effect(Wave::Square));
    const Audio::SoundId loop = audio().Load("loop", Loop());
    audio().PlayMusic(loop);
    EXPECT_TRUE(audio().Get(loop)->samples.empty()) << "loading waits for the frames";
    // Sounds are made in the order they were loaded, so the coin takes the first frame and the
    // loop has to wait. By the third frame the loop is made and has reached the device.
    RunFrames(1);
    EXPECT_FALSE(audio().Get(coin)->samples.empty());
    EXPECT_TRUE(audio().Get(loop)->samples.empty());
    RunFrames(2);
    EXPECT_GT(static_cast<platform::NullAudioDevice&>(audio().Device()).Peak(), 0.0f) << "the null device mixes the music";
}

TEST_F(AudioServiceTest, NothingPlaysWhileTheGameIsPaused) {
    const Audio::SoundId coin = audio().Load("coin", Effect(Wave::Square));
    engine->GetPause().Set(true);
    // A frame runs after each change of the pause, so the test does not settle whether Play heeds
    // it within the same frame.
    RunFrames(1);
    audio().Play(coin);
    EXPECT_EQ(audio().Get(coin)->plays, 0);
    engine->GetPause().Set(false);
    RunFrames(1);
    audio().Play(coin);
    EXPECT_EQ(audio().Get(coin)->plays, 1);
}

}  // namespace
