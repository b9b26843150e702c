// SavedLevelProgress: what the level in play keeps across a quit or a kill, beside the level
// index, the gold and the stats: its score and the cash out in its pile (the gold of the blocks
// and how many there are). Each is written at once on every change, as integers, together with
// the raw level index it belongs to; a level of another index reads none of it, so a level won
// and left starts the next one from nothing without anyone clearing the keys.
#pragma once

#include <cstdint>

namespace game {

struct SavedLevelProgress {
    static constexpr const char* LEVEL_PREFS_KEY = "ProgressLevel";
    static constexpr const char* SCORE_PREFS_KEY = "LevelScore";
    static constexpr const char* PILE_GOLD_PREFS_KEY = "CashPileGold";
    static constexpr const char* PILE_BLOCKS_PREFS_KEY = "CashPileBlocks";

    std::int32_t score = 0;
    std::int32_t pileGold = 0;
    std::int32_t pileBlocks = 0;

    // What was saved for the level of this raw index; nothing for another level.
    static SavedLevelProgress Load(std::int32_t levelIndexRaw);
    static void SaveScore(std::int32_t levelIndexRaw, std::int32_t score);
    static void SavePile(std::int32_t levelIndexRaw, std::int32_t gold, std::int32_t blocks);
};

}  // namespace game
