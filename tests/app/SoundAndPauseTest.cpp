// The game's sound and its settings panel, played through the README's round trip (started at the
// first farm with no progress) on the null device, which remembers every effect played: the
// sale's landings in order with a rising pitch, the coins, the purchase; what the Sound, Music and
// Vibration switches keep quiet; a pause of ten seconds that changes nothing but the clock; the
// switches kept across a restart; and --mute, which leaves them as they were saved.
#include "support/RunGame.h"
#include "support/ShippedGame.h"
#include "support/TestFolder.h"

#include "app/GameData.h"
#include "app/RunReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferencesStore.h"
#include "presentation/GameSettings.h"
#include "presentation/SettingsPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::GameSettings;
using nlohmann::json;

// At 60 frames a second this is 16 seconds, which must hold the whole trip up to the purchase.
constexpr int ROUND_TRIP_FRAMES = 960;
constexpr int PAUSE_FRAMES = 600;  // ten seconds
// 3.5 * 60 is exactly 210 frames, so the casts to int below lose nothing.
constexpr double PAUSE_AT = 3.5;   // between two gestures, while the second animal charges

// A file that cannot be opened gives an empty text, which shows up later as a run without any
// sale.
std::string RoundTripText() {
    std::ifstream in(HERDLIFT_SOURCE_DIR "/docs/round-trip-input.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The round trip with Escape pressed at PAUSE_AT and again ten seconds later; every later
// gesture comes ten seconds later too.
std::string RoundTripWithPause() {
    std::istringstream lines(RoundTripText());
    std::string script, line;
    bool paused = false;
    while (std::getline(lines, line)) {
        // Blank lines and comments carry no time, and std::stod would throw on them.
        if (line.empty() || line[0] == '#') continue;
        const double time = std::stod(line.substr(0, line.find(' ')));
        // The two Escape lines go in just ahead of the first later gesture, which keeps the script
        // in order of time. A gesture at exactly 3.5 still counts as before the pause.
        if (time > PAUSE_AT && !paused) {
            script += std::to_string(PAUSE_AT) + " key escape\n" + std::to_string(PAUSE_AT + 10) + " key escape\n";
            paused = true;
        }
        // Only the time in front of the first space changes: "4.2 press 270 780" becomes
        // "14.200000 press 270 780". The shift of 10 seconds has to match PAUSE_FRAMES.
        if (time > PAUSE_AT) line = std::to_string(time + 10) + line.substr(line.find(' '));
        script += line + "\n";
    }
    return script;
}

// Starts a game past the two tutorial levels: raw index 2 is the first farm. The callback stores
// that index and the switches through the engine it is given, so each test chooses its settings
// without going through the panel.
std::unique_ptr<ShippedGame> FirstFarm(GameSettings settings = {}) {
    return std::make_unique<ShippedGame>(platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE,
                                         [settings](platform::Engine& engine) {
                                             game::StoreLevelIndex(engine, 2);
                                             settings.Save(engine.Preferences());
                                         });
}

// The names of the effects in the order they were played, one entry for each play, so a repeated
// effect appears repeatedly.
std::vector<std::string> Played(platform::Audio& audio) {
    std::vector<std::string> names;
    for (const auto& played : audio.History()) names.push_back(audio.Get(played.sound)->name);
    return names;
}

// Sums the play counters over all sounds. The case with Sound off expects 0 here while music
// plays, so music must not add to these counters.
std::int64_t EffectPlays(const platform::Audio& audio) {
    std::int64_t plays = 0;
    for (const auto& sound : audio.Sounds()) plays += sound->plays;
    return plays;
}

// Writes the run report and reads it back without the two fields that must differ when one run
// lasts ten seconds longer. WriteRunReport is handed no game, so call this while the game it
// should describe is alive. It uses EXPECT because GoogleTest's ASSERT macros cannot be used in a
// function that returns a value.
json Report(const TestFolder& folder, const platform::RunSummary& summary) {
    const auto file = folder / "report.json";
    EXPECT_TRUE(game::WriteRunReport(file, summary));
    std::ifstream in(file);
    json report = json::parse(in);
    report.erase("frames");
    report.erase("seconds");
    return report;
}

TEST(SoundAndPauseTest, TheRoundTripSoundsItsSaleAnimalByAnimalThenItsCoinsThenThePurchase) {
    const auto game = FirstFarm();
    const auto script = ShippedGame::Script(RoundTripText());
    game->Play(ROUND_TRIP_FRAMES, &script);
    platform::Audio& audio = game->GetEngine().GetAudio();

    std::vector<std::string> payoff;
    std::vector<float> pitches;
    for (const auto& played : audio.History()) {
        const std::string& name = audio.Get(played.sound)->name;
        // Grabs and other effects are mixed in with the sale, so only the three names whose order
        // matters are kept. The pitches are collected in step with the names: pitches[i] belongs
        // to payoff[i].
        if (name != "recycle" && name != "coin" && name != "purchase") continue;
        payoff.push_back(name);
        pitches.push_back(played.pitch);
    }
    // Stops the test on any difference, which also guarantees the seven pitches indexed below.
    // Landings are 0 to 2 and coins 3 to 5. The two runs are not compared with each other.
    ASSERT_EQ(payoff, (std::vector<std::string>{"recycle", "recycle", "recycle", "coin", "coin", "coin", "purchase"}));
    EXPECT_LT(pitches[0], pitches[1]) << "each animal of a sale higher";
    EXPECT_LT(pitches[1], pitches[2]);
    EXPECT_LT(pitches[3], pitches[4]) << "a streak of coins climbs";
    EXPECT_LT(pitches[4], pitches[5]);

    const std::vector<std::string> all = Played(audio);
    // These only have to occur somewhere in the run; their order is left open.
    for (const char* moment : {"grab_charge", "lift", "stow", "cargo_full", "area_fill"})
        EXPECT_NE(std::find(all.begin(), all.end(), moment), all.end()) << moment;
    ASSERT_NE(audio.CurrentMusic(), nullptr);
    EXPECT_EQ(audio.CurrentMusic()->name, "music_farm");
}

// One row of the table below: the switches to start with and what must still be heard or felt. The
// last three fields are the expectations.
struct SwitchCase {
    const char* name;
    // Filled in the order sound, music, vibration, as the cases below show.
    GameSettings settings;
    bool effectsPlay;
    bool musicPlays;
    std::int64_t pulses;  // one a recycled animal
};

class SwitchTest : public testing::TestWithParam<SwitchCase> {};

// Plays the same round trip under each set of switches, so a difference between cases comes from
// the switches alone. Each case also checks the two parts that were left on.
TEST_P(SwitchTest, EachSwitchKeepsItsOwnPartQuiet) {
    const SwitchCase& c = GetParam();
    const auto game = FirstFarm(c.settings);
    const auto script = ShippedGame::Script(RoundTripText());
    game->Play(ROUND_TRIP_FRAMES, &script);
    platform::Audio& audio = game->GetEngine().GetAudio();
    // Only a lower bound, so adding an effect to the game does not break the case. With Sound off
    // the count must be exactly 0.
    if (c.effectsPlay) EXPECT_GT(EffectPlays(audio), 10);
    else EXPECT_EQ(EffectPlays(audio), 0) << "with Sound off no effect counts";
    // Music switched off means that there is no current track at all, not a track played at no
    // volume.
    EXPECT_EQ(audio.CurrentMusic() != nullptr, c.musicPlays);
    // The three pulses match the three landings of the sale, and they must come with Sound off as
    // well.
    EXPECT_EQ(game->GetEngine().GetHaptics().PulseCount(), c.pulses);
}

// The function at the end names each case after its first field, so a failure reads as "SoundOff"
// rather than as a number. GoogleTest needs these names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchTest,
                         testing::Values(SwitchCase{"AllOn", {true, true, true}, true, true, 3},
                                         SwitchCase{"SoundOff", {false, true, true}, false, true, 3},
                                         SwitchCase{"MusicOff", {true, false, true}, true, false, 3},
                                         SwitchCase{"VibrationOff", {true, true, false}, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the trip once straight through and once with the pause, then compares the reports and the
// number of effects. The first run's results are copied out before its game is destroyed at the
// end of the block.
TEST(SoundAndPauseTest, TenSecondsOfPauseEndInTheSameLevelStateTenSecondsLater) {
    const TestFolder folder;
    json expected;
    std::int64_t expectedPlays = 0;
    {  // one engine at a time
        const auto plain = FirstFarm();
        const auto plainScript = ShippedGame::Script(RoundTripText());
        plain->Play(ROUND_TRIP_FRAMES, &plainScript);
        expected = Report(folder, {});
        expectedPlays = EffectPlays(plain->GetEngine().GetAudio());
    }

    const auto paused = FirstFarm();
    const auto pausedScript = ShippedGame::Script(RoundTripWithPause());
    // 210 + 30 = 240 frames, half a second after the first Escape. The later calls pass no script,
    // yet the second Escape must still arrive, so pausedScript has to live until the end of the
    // test.
    paused->Play(static_cast<int>(PAUSE_AT * 60) + 30, &pausedScript);  // into the pause
    platform::Engine& engine = paused->GetEngine();
    const auto* panel = engine.GetScene().FindComponent<game::SettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen()) << "Escape opened the panel";
    // Kept for an exact comparison of doubles, which is right here because a paused clock must not
    // move at all.
    const double frozenAt = engine.GetTime().time;
    const std::int64_t playsBefore = EffectPlays(engine.GetAudio());
    // 540 more frames reach frame 780, still 30 short of the second Escape at frame 810, so the
    // checks below see the game paused.
    paused->Play(PAUSE_FRAMES - 60);
    EXPECT_EQ(engine.GetTime().time, frozenAt) << "the game's clock stands still";
    EXPECT_EQ(EffectPlays(engine.GetAudio()), playsBefore) << "nothing plays while paused";
    EXPECT_TRUE(Report(folder, {})["paused"]);

    // 960 + 600 - 240 - 540 = 780 frames. The total is then 1560, and without the 600 paused
    // frames the game has played the same 960 as the plain run.
    paused->Play(ROUND_TRIP_FRAMES + PAUSE_FRAMES - (static_cast<int>(PAUSE_AT * 60) + 30) - (PAUSE_FRAMES - 60));
    EXPECT_FALSE(panel->IsOpen());
    // Apart from the two erased fields everything must be equal, so a pause that shifted even one
    // sale would show here.
    EXPECT_EQ(Report(folder, {}), expected);
    EXPECT_EQ(EffectPlays(engine.GetAudio()), expectedPlays);
}

// Two games share one preferences file, one after the other. The inner block destroys the first
// before the second opens the file, so what the second shows can only have come from the store.
TEST(SoundAndPauseTest, TheSwitchesSurviveARestart) {
    const TestFolder folder;
    const auto prefs = folder / "prefs.sqlite3";
    {
        ShippedGame game(platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE, {}, platform::OpenPreferencesFile(prefs));
        auto* panel = game.GetEngine().GetScene().FindComponent<game::SettingsPanel>(true);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->soundText->Text(), "Sound: On") << "on by default";
        panel->gearButton->OnClick.Invoke();
        EXPECT_TRUE(game.GetEngine().GetPause().IsPaused());
        // Sound and vibration are switched while Music is left alone, so the second game shows
        // both that changes are kept and that an untouched switch stays on.
        panel->soundButton->OnClick.Invoke();
        panel->vibrationButton->OnClick.Invoke();
        panel->resumeButton->OnClick.Invoke();
        EXPECT_FALSE(game.GetEngine().GetPause().IsPaused());
        // The switch works at once, not only after the restart.
        EXPECT_FALSE(game.GetEngine().GetAudio().SoundHeard());
    }
    ShippedGame again(platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE, {}, platform::OpenPreferencesFile(prefs));
    const auto* panel = again.GetEngine().GetScene().FindComponent<game::SettingsPanel>(true);
    EXPECT_EQ(panel->soundText->Text(), "Sound: Off");
    EXPECT_EQ(panel->musicText->Text(), "Music: On");
    EXPECT_EQ(panel->vibrationText->Text(), "Vibration: Off");
    EXPECT_FALSE(again.GetEngine().GetAudio().SoundHeard());
    EXPECT_TRUE(again.GetEngine().GetAudio().MusicHeard());
}

// The muted run goes first and both use the same preferences file. If --mute were saved, the
// second run would start silent too, so the order of the two runs is what makes the test work.
TEST(SoundAndPauseTest, MuteStartsSilentAndLeavesTheSavedSwitchesAlone) {
    const TestFolder folder;
    const auto report = folder / "report.json";
    // Runs the game as its own command line would and returns the report's audio part as a copy.
    // Both runs write the same report file, so each result has to be read before the next run
    // starts.
    const auto run = [&](bool mute) {
        std::vector<std::string> arguments{"--headless", "--level", "2", "--frames", "660", "--data",
                                           HERDLIFT_SOURCE_DIR "/data", "--prefs", (folder / "prefs.sqlite3").string(),
                                           "--input", HERDLIFT_SOURCE_DIR "/docs/play-loop-input.txt", "--report",
                                           report.string()};
        if (mute) arguments.push_back("--mute");
        const GameRun game = RunGame(arguments);
        EXPECT_EQ(game.exitCode, 0) << game.output;
        std::ifstream in(report);
        return json::parse(in)["audio"];
    };
    const json muted = run(true);
    EXPECT_EQ(muted["sound"], false);
    EXPECT_EQ(muted["musicOn"], false);
    EXPECT_EQ(muted["music"], nullptr);
    // Muted effects are not counted, just as with the Sound switch off, although the input is the
    // same as in the second run.
    EXPECT_EQ(muted["effects"]["recycle"], 0);
    // --mute covers sound and music only.
    EXPECT_EQ(muted["vibration"], true);

    const json heard = run(false);
    EXPECT_EQ(heard["sound"], true) << "the muted run saved nothing";
    EXPECT_EQ(heard["musicOn"], true);
    EXPECT_EQ(heard["music"], "music_farm");
    // The same input does sell animals when heard, which shows that the 0 above came from muting
    // and not from a run without a sale.
    EXPECT_GE(heard["effects"]["recycle"].get<int>(), 3);
}

}  // namespace
