/*
 * Keeps one level's score and cash pile in the preferences store, tagged with the raw index of
 * their level. Both save functions claim the keys before writing, and Load checks the tag before
 * reading, so two levels' values never mix.
 */
#include "game/SavedLevelProgress.h"

#include "core/PreferencesWrapper.h"

#include <algorithm>

namespace game {

using D_Framework::PreferencesWrapper;

namespace {

// Makes the keys the given level's: values saved for another level are dropped first.
void Claim(std::int32_t levelIndexRaw) {
    // HasKey tells a store without a saved level from one saved for index 0.
    if (PreferencesWrapper::HasKey(SavedLevelProgress::LEVEL_PREFS_KEY) &&
        PreferencesWrapper::GetInt(SavedLevelProgress::LEVEL_PREFS_KEY) == levelIndexRaw)
        return;
    PreferencesWrapper::SetInt(SavedLevelProgress::LEVEL_PREFS_KEY, levelIndexRaw);
    PreferencesWrapper::SetInt(SavedLevelProgress::SCORE_PREFS_KEY, 0);
    PreferencesWrapper::SetInt(SavedLevelProgress::PILE_GOLD_PREFS_KEY, 0);
    PreferencesWrapper::SetInt(SavedLevelProgress::PILE_BLOCKS_PREFS_KEY, 0);
}

}  // namespace

// Changes nothing in the store: another level's values stay there until the first save for this
// one.
SavedLevelProgress SavedLevelProgress::Load(std::int32_t levelIndexRaw) {
    if (!PreferencesWrapper::HasKey(LEVEL_PREFS_KEY) || PreferencesWrapper::GetInt(LEVEL_PREFS_KEY) != levelIndexRaw)
        return {};
    // A store edited by hand may hold anything: nothing below zero comes back.
    return {std::max(0, PreferencesWrapper::GetInt(SCORE_PREFS_KEY)),
            std::max(0, PreferencesWrapper::GetInt(PILE_GOLD_PREFS_KEY)),
            std::max(0, PreferencesWrapper::GetInt(PILE_BLOCKS_PREFS_KEY))};
}

void SavedLevelProgress::SaveScore(std::int32_t levelIndexRaw, std::int32_t score) {
    Claim(levelIndexRaw);
    PreferencesWrapper::SetInt(SCORE_PREFS_KEY, score);
}

// Claim must come first, since it zeroes the pile keys. If level 3 left a score of 4, saving a
// pile for level 4 resets that score to 0.
void SavedLevelProgress::SavePile(std::int32_t levelIndexRaw, std::int32_t gold, std::int32_t blocks) {
    Claim(levelIndexRaw);
    PreferencesWrapper::SetInt(PILE_GOLD_PREFS_KEY, gold);
    PreferencesWrapper::SetInt(PILE_BLOCKS_PREFS_KEY, blocks);
}

}  // namespace game
