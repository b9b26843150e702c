// GameStatsController: the player's persistent progress apart from the level index: the gold
// count and the level of each upgradable stat. It answers what each stat is worth now and what
// its next step costs, from tables authored per level, and tells its subscribers through its
// callback lists whenever gold or a stat changes.
//
// Tables are looked up anew at every use, as list[LevelController::CurrentLevelIndex()], so every
// value switches to the next level's tables as soon as the level index advances. A stat's level
// carries over from level to level.
//
// Data that does not cover the per-level index (the list is too short, its entry is empty) or a
// stat's level (the table is shorter than level + 1) is refused by validation. Should the game
// run on such data anyway, the stat has "no element in force" and the controller stays on the
// safe side: it cannot be bought (no gold is taken; without a table its highest level reads -1),
// its level stays as it is, ForceReloadStatState skips its callback list (its subscribers keep their
// last value; an error line is logged), MinUpgradePrice leaves it out, and an object without a
// value table is worth -1.
#pragma once

#include "core/Singleton.h"
#include "game/GameStatType.h"
#include "game/GrabbableObjectType.h"
#include "game/GrabbableObjectValueStorage.h"
#include "game/ISaving.h"
#include "game/UpgradeData.h"
#include "game/UpgradeValueStorage.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"

#include <cstdint>
#include <vector>

namespace game {

class GameStatsController final : public D_Framework::Singleton<GameStatsController>, public ISaving {
public:
    static constexpr const char* GOLD_COUNT_PREFS_KEY = "GoldCount";
    static constexpr const char* BEAM_RADIUS_PREFS_KEY = "BeamRadius";
    static constexpr const char* SPEED_PREFS_KEY = "Speed";
    static constexpr const char* CAPACITY_PREFS_KEY = "Capacity";
    static constexpr const char* GRAB_SPEED_PREFS_KEY = "GrabSpeed";

    // Gold and the four stat levels, as stored.
    struct StatsState {
        StatsState(std::int32_t goldCount, std::int32_t beamRadiusLevel, std::int32_t speedLevel,
                   std::int32_t capacityLevel, std::int32_t grabSpeedLevel)
            : goldCount(goldCount),
              beamRadiusLevel(beamRadiusLevel),
              speedLevel(speedLevel),
              capacityLevel(capacityLevel),
              grabSpeedLevel(grabSpeedLevel) {}

        std::int32_t goldCount;
        std::int32_t beamRadiusLevel;
        std::int32_t speedLevel;
        std::int32_t capacityLevel;
        std::int32_t grabSpeedLevel;

        friend bool operator==(const StatsState&, const StatsState&) = default;
    };

    using OnGoldCountChangedEventHandler = platform::Callback<void(std::int32_t goldCount)>;
    // Called with the stat's level and the element of that level in the table in force.
    using OnStatChangedEventHandler = platform::Callback<void(std::int32_t level, const UpgradeData& data)>;
    using StatChangedEvent = platform::Event<std::int32_t, const UpgradeData&>;

    // Settings: one table per per-level data index.
    std::vector<platform::AssetRef<UpgradeValueStorage>> beamRadiusUpgradeValueStorages;
    std::vector<platform::AssetRef<UpgradeValueStorage>> speedUpgradeValueStorages;
    std::vector<platform::AssetRef<UpgradeValueStorage>> capacityUpgradeValueStorages;
    std::vector<platform::AssetRef<UpgradeValueStorage>> grabSpeedValueStorages;
    std::vector<platform::AssetRef<GrabbableObjectValueStorage>> grabbableObjectValueStorages;

    // Gold and the four levels: read by anyone, changed only through TryChangeGoldCount and
    // TryBuyStatUpgrade, replaced as a whole by LoadData.
    StatsState statsState{0, 0, 0, 0, 0};

    // Subscribers get nothing on subscribing; those that need the current values call
    // ForceReloadStatState right after.
    platform::Event<std::int32_t> OnGoldCountChanged;
    StatChangedEvent OnBeamRadiusValueChanged;
    StatChangedEvent OnSpeedValueChanged;
    StatChangedEvent OnCapacityValueChanged;
    StatChangedEvent OnGrabSpeedValueChanged;

    template <class V>
    static void Fields(V& v, GameStatsController& c) {
        v("beamRadiusUpgradeValueStorages", c.beamRadiusUpgradeValueStorages);
        v("speedUpgradeValueStorages", c.speedUpgradeValueStorages);
        v("capacityUpgradeValueStorages", c.capacityUpgradeValueStorages);
        v("grabSpeedValueStorages", c.grabSpeedValueStorages);
        v("grabbableObjectValueStorages", c.grabbableObjectValueStorages);
    }

    // Adds delta to the gold, calls OnGoldCountChanged and saves. Refuses (changes and calls
    // nothing) when the gold would drop below zero or pass the int32 range.
    bool TryChangeGoldCount(std::int32_t delta);
    // Buys the stat's next level for the price the caller showed. Refuses before any gold is taken
    // when the stat is at its highest level (or has no element in force), and when the gold does
    // not cover the price.
    bool TryBuyStatUpgrade(GameStatType statType, std::int32_t price);
    // The gold an object of the kind is worth under the table in force; -1 when not listed.
    float GetGrabbableObjectValue(GrabbableObjectType grabbableObjectType) const;
    // The cheapest next step among the four stats, each price truncated (TruncatePrice). A stat at
    // its highest level offers its last price, -1 by convention. INT32_MAX when no stat has an
    // element in force.
    std::int32_t MinUpgradePrice() const;
    // The same among the stats that can still rise: a stat at its highest level is left out, so
    // this is INT32_MAX once every stat is maxed. What the direction arrow guides by.
    std::int32_t MinOpenUpgradePrice() const;
    // Calls every subscriber of the four stat lists (in stat order) with the current level and
    // element, then OnGoldCountChanged with the gold. Saves nothing.
    void ForceReloadStatState();

    // Writes gold and the four levels under their keys, in that order.
    void SaveData() override;
    // Reads gold and the four levels; a missing key reads as 0.
    void LoadData() override;

    // Developer command: 100000 gold.
    void AddGoldTest();

    // Every table list needs a table for each per-level data index that the file's level
    // controller can select.
    void CheckData(platform::DataIssues& issues) const;

    // The stat's level; -1 for a value outside the four stats.
    std::int32_t GetStatLevel(GameStatType statType) const;
    // ElementCount - 1 of the stat's table in force; -1 for a value outside the four stats or when
    // no table is in force.
    std::int32_t GetStatMaxLevel(GameStatType statType) const;

    // The tables in force, or null when the data has none for the per-level index.
    const UpgradeValueStorage* CurrentBeamRadiusUpgradeValueStorage() const;
    const UpgradeValueStorage* CurrentSpeedUpgradeValueStorage() const;
    const UpgradeValueStorage* CurrentCapacityUpgradeValueStorage() const;
    const UpgradeValueStorage* CurrentGrabSpeedUpgradeValueStorage() const;
    const GrabbableObjectValueStorage* CurrentGrabbableObjectValueStorage() const;

protected:
    void Awake() override;

private:
    bool TryChangeGoldCountBy(std::int64_t delta);
    void ChangeStatValue(GameStatType statType);
    bool TryIncreaseStatLevel(GameStatType statType);

    // Per stat: its table in force and its callback list; null for a value outside the four stats.
    const UpgradeValueStorage* TableOf(GameStatType statType) const;
    StatChangedEvent* EventOf(GameStatType statType);
    // The element of the stat's current level in its table in force, or null.
    const UpgradeData* ElementInForce(GameStatType statType) const;
    // The smallest truncated price in force, among all stats or only those that can still rise.
    std::int32_t CheapestPrice(bool openStatsOnly) const;
};

}  // namespace game
