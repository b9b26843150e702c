/*
 * Converts the switches between booleans and stored integers; any nonzero value loads as on, while
 * saving writes 1 or 0.
 */
#include "presentation/GameSettings.h"

#include "platform/audio/Audio.h"
#include "platform/io/PreferencesStore.h"

namespace game {

GameSettings GameSettings::Load(const platform::PreferencesStore& store) {
    // The values fill the struct by position, so they must follow its declaration order: sound,
    // music, vibration.
    return {store.GetInt(SOUND_PREFS_KEY, 1) != 0, store.GetInt(MUSIC_PREFS_KEY, 1) != 0,
            store.GetInt(VIBRATION_PREFS_KEY, 1) != 0};
}

void GameSettings::Save(platform::PreferencesStore& store) const {
    store.SetInt(SOUND_PREFS_KEY, sound ? 1 : 0);
    store.SetInt(MUSIC_PREFS_KEY, music ? 1 : 0);
    store.SetInt(VIBRATION_PREFS_KEY, vibration ? 1 : 0);
}

void GameSettings::ApplyTo(platform::Audio& audio) const {
    audio.SetSoundOn(sound);
    audio.SetMusicOn(music);
}

}  // namespace game
