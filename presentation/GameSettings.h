// GameSettings: the player's three switches, Sound (the effects), Music and Vibration, kept in the
// preferences store as integers (1 on, 0 off; on when never set) and so kept between runs.
#pragma once

namespace platform {
class Audio;
class PreferencesStore;
}  // namespace platform

namespace game {

struct GameSettings {
    static constexpr const char* SOUND_PREFS_KEY = "SoundOn";
    static constexpr const char* MUSIC_PREFS_KEY = "MusicOn";
    static constexpr const char* VIBRATION_PREFS_KEY = "VibrationOn";

    bool sound = true;
    bool music = true;
    bool vibration = true;

    static GameSettings Load(const platform::PreferencesStore& store);
    void Save(platform::PreferencesStore& store) const;
    // Sound and Music switch the audio's effects and loop; Vibration is read where a pulse is made.
    void ApplyTo(platform::Audio& audio) const;
};

}  // namespace game
