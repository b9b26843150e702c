/*
 * Keeps gold and four stat levels in one state object and turns them into prices, values and
 * callbacks through tables chosen by the current level index. A purchase checks the level limit,
 * takes the gold, raises the level, then notifies subscribers and saves. Gold changes go through
 * one 64-bit range check, and table access goes through one bounds-checked lookup whose null
 * result callers treat as "nothing in force". The registered instance loads the stored state in
 * Awake; loading calls no subscribers, so whoever needs the values then asks for a reload.
 */
#include "game/GameStatsController.h"

#include "core/PreferencesWrapper.h"
#include "game/LevelController.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <limits>

namespace game {

using D_Framework::PreferencesWrapper;

namespace {

constexpr std::int32_t ADD_GOLD_TEST_AMOUNT = 100000;

// The table of the list for the current per-level data index, or null when the list has none.
template <class T>
const T* InForce(const std::vector<platform::AssetRef<T>>& list) {
    // The index is read at each call, so a returned table should not be kept across a level
    // change: the same list may give another table afterwards.
    const LevelController* levels = LevelController::Instance();
    if (!levels) return nullptr;  // only at the end of a run
    const std::int32_t index = levels->CurrentLevelIndex();
    // With two tables, index 2 is past the end and gives null, the same answer as an empty entry
    // at a valid index.
    if (index < 0 || index >= static_cast<std::int32_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// Indexes the name array by the enum's number, so it has no answer for a value outside the four
// stats; its caller passes only values from ALL_STATS.
const char* NameOf(GameStatType statType) {
    return platform::EnumNames<GameStatType>[static_cast<std::size_t>(statType)];
}

// Where the stat's level lives in the state; null for a value outside the four stats.
template <class State>
auto LevelIn(State& state, GameStatType statType) -> decltype(&state.beamRadiusLevel) {
    // The return type follows the constness of the state: a const state yields a pointer to const,
    // so one switch serves both the reading and the raising of a level.
    switch (statType) {
        case GameStatType::BeamRadius:
            return &state.beamRadiusLevel;
        case GameStatType::Speed:
            return &state.speedLevel;
        case GameStatType::Capacity:
            return &state.capacityLevel;
        case GameStatType::GrabSpeed:
            return &state.grabSpeedLevel;
    }
    return nullptr;
}

// A stored value below zero can only come from a damaged store: gold and levels start at 0 and
// only grow from there.
std::int32_t LoadCount(const char* key) {
    // Only the lower bound is checked here. A stored level past the end of its table is kept as it
    // is, and the purchase check and the element lookup deal with it.
    const std::int32_t value = PreferencesWrapper::GetInt(key);
    if (value >= 0) return value;
    platform::Log::Error("Stored {0} {1} is invalid; using 0", key, value);
    return 0;
}

}  // namespace

void GameStatsController::Awake() {
    Singleton::Awake();
    // A controller that did not become the registered instance stops here and never reads the
    // store in Awake, so its state stays at zeros.
    if (!IsRegisteredInstance()) return;
    LoadData();
}

bool GameStatsController::TryChangeGoldCount(std::int32_t delta) { return TryChangeGoldCountBy(delta); }

bool GameStatsController::TryChangeGoldCountBy(std::int64_t delta) {
    // Summed in 64 bits so that both range checks see the true result: 50 gold and a delta of -80
    // give -30, which is refused with the state untouched.
    const std::int64_t n = static_cast<std::int64_t>(statsState.goldCount) + delta;
    if (n < 0) return false;
    // NOTE: a count past the int32 range cannot be stored; it is refused like one below zero.
    if (n > std::numeric_limits<std::int32_t>::max()) return false;
    statsState.goldCount = static_cast<std::int32_t>(n);
    // The new count is already in the state when subscribers run, so one that reads statsState
    // sees the same number it is passed.
    OnGoldCountChanged.Invoke(statsState.goldCount);
    SaveData();
    return true;
}

bool GameStatsController::TryBuyStatUpgrade(GameStatType statType, std::int32_t price) {
    // At the highest level; also a level past the table or no table at all (highest level -1),
    // and a value outside the four stats (level and highest level both -1).
    if (GetStatLevel(statType) >= GetStatMaxLevel(statType)) return false;
    // The gold paid and the stat bought are saved together: a kill between the two saves below
    // must not take the gold without giving the upgrade.
    const PreferencesWrapper::Transaction purchase;
    // 64 bits: negating the smallest int32 price does not fit in 32.
    if (!TryChangeGoldCountBy(-static_cast<std::int64_t>(price))) return false;
    // Runs only once the gold is taken. Subscribers of the gold count have by then been called
    // with the stat still at its old level; the reload in this step calls them again after the
    // rise.
    ChangeStatValue(statType);
    return true;
}

void GameStatsController::ChangeStatValue(GameStatType statType) {
    // False comes back only for a value outside the four stats.
    if (!TryIncreaseStatLevel(statType)) return;
    ForceReloadStatState();
    SaveData();
}

bool GameStatsController::TryIncreaseStatLevel(GameStatType statType) {
    std::int32_t* level = LevelIn(statsState, statType);
    if (!level) return false;
    const UpgradeValueStorage* table = TableOf(statType);
    // With a table of 5 elements, level 3 rises to 4, while level 4 would give 5, which is not
    // below the count, and stays.
    const std::int32_t n = *level + 1;
    if (table && n < table->ElementCount()) *level = n;
    // True also when the level stayed: the caller reloads and saves either way.
    return true;
}

std::int32_t GameStatsController::GetStatLevel(GameStatType statType) const {
    const std::int32_t* level = LevelIn(statsState, statType);
    return level ? *level : -1;
}

std::int32_t GameStatsController::GetStatMaxLevel(GameStatType statType) const {
    const UpgradeValueStorage* table = TableOf(statType);
    // Levels count from 0, so a table of 5 elements has 4 as its highest level. An empty table
    // gives -1, like a missing one, and blocks buying in the same way.
    return table ? table->ElementCount() - 1 : -1;
}

void GameStatsController::ForceReloadStatState() {
    for (GameStatType statType : ALL_STATS) {
        // Dereferenced without a check because ALL_STATS holds just the values that EventOf has a
        // case for.
        StatChangedEvent& event = *EventOf(statType);
        // A stat nobody listens to is skipped before its table is looked up, so missing data for
        // it logs no error here.
        if (event.Empty()) continue;
        const UpgradeData* element = ElementInForce(statType);
        if (!element) {
            const LevelController* levels = LevelController::Instance();
            platform::Log::Error("No {0} upgrade data for level {1} at per-level data index {2}", NameOf(statType),
                                 GetStatLevel(statType), levels ? levels->CurrentLevelIndex() : -1);
            // One stat without data does not stop the others, nor the gold callback at the end.
            continue;
        }
        event.Invoke(GetStatLevel(statType), *element);
    }
    if (!OnGoldCountChanged.Empty()) OnGoldCountChanged.Invoke(statsState.goldCount);
}

std::int32_t GameStatsController::MinUpgradePrice() const { return CheapestPrice(false); }

std::int32_t GameStatsController::MinOpenUpgradePrice() const { return CheapestPrice(true); }

std::int32_t GameStatsController::CheapestPrice(bool openStatsOnly) const {
    // Starting from the largest int32 lets any price replace it and leaves it as the answer when
    // no stat contributes.
    std::int32_t cheapest = std::numeric_limits<std::int32_t>::max();
    for (GameStatType statType : ALL_STATS) {
        // Suppose two stats cost 120 and 80 and a third is at its highest level with a price of
        // -1: the result is -1 with all stats counted, and 80 with only the open ones.
        if (openStatsOnly && GetStatLevel(statType) >= GetStatMaxLevel(statType)) continue;
        if (const UpgradeData* element = ElementInForce(statType))
            cheapest = std::min(cheapest, TruncatePrice(element->price));
    }
    return cheapest;
}

float GameStatsController::GetGrabbableObjectValue(GrabbableObjectType grabbableObjectType) const {
    const GrabbableObjectValueStorage* table = CurrentGrabbableObjectValueStorage();
    return table ? table->GetValue(grabbableObjectType) : -1;
}

// All five values are written whichever one changed, so a purchase writes the set twice, both
// times inside its transaction.
void GameStatsController::SaveData() {
    PreferencesWrapper::SetInt(GOLD_COUNT_PREFS_KEY, statsState.goldCount);
    PreferencesWrapper::SetInt(BEAM_RADIUS_PREFS_KEY, statsState.beamRadiusLevel);
    PreferencesWrapper::SetInt(SPEED_PREFS_KEY, statsState.speedLevel);
    PreferencesWrapper::SetInt(CAPACITY_PREFS_KEY, statsState.capacityLevel);
    PreferencesWrapper::SetInt(GRAB_SPEED_PREFS_KEY, statsState.grabSpeedLevel);
}

void GameStatsController::LoadData() {
    // Replaces the state without calling any callback list; subscribers that are already
    // registered keep their old values until ForceReloadStatState runs.
    statsState = StatsState(LoadCount(GOLD_COUNT_PREFS_KEY), LoadCount(BEAM_RADIUS_PREFS_KEY),
                            LoadCount(SPEED_PREFS_KEY), LoadCount(CAPACITY_PREFS_KEY), LoadCount(GRAB_SPEED_PREFS_KEY));
}

// The result is ignored: if the sum would pass the int32 range, the gold simply stays as it was.
void GameStatsController::AddGoldTest() { TryChangeGoldCount(ADD_GOLD_TEST_AMOUNT); }

const UpgradeValueStorage* GameStatsController::CurrentBeamRadiusUpgradeValueStorage() const {
    return InForce(beamRadiusUpgradeValueStorages);
}
const UpgradeValueStorage* GameStatsController::CurrentSpeedUpgradeValueStorage() const {
    return InForce(speedUpgradeValueStorages);
}
const UpgradeValueStorage* GameStatsController::CurrentCapacityUpgradeValueStorage() const {
    return InForce(capacityUpgradeValueStorages);
}
const UpgradeValueStorage* GameStatsController::CurrentGrabSpeedUpgradeValueStorage() const {
    return InForce(grabSpeedValueStorages);
}
const GrabbableObjectValueStorage* GameStatsController::CurrentGrabbableObjectValueStorage() const {
    return InForce(grabbableObjectValueStorages);
}

const UpgradeValueStorage* GameStatsController::TableOf(GameStatType statType) const {
    switch (statType) {
        case GameStatType::BeamRadius:
            return CurrentBeamRadiusUpgradeValueStorage();
        case GameStatType::Speed:
            return CurrentSpeedUpgradeValueStorage();
        case GameStatType::Capacity:
            return CurrentCapacityUpgradeValueStorage();
        case GameStatType::GrabSpeed:
            return CurrentGrabSpeedUpgradeValueStorage();
    }
    return nullptr;
}

GameStatsController::StatChangedEvent* GameStatsController::EventOf(GameStatType statType) {
    switch (statType) {
        case GameStatType::BeamRadius:
            return &OnBeamRadiusValueChanged;
        case GameStatType::Speed:
            return &OnSpeedValueChanged;
        case GameStatType::Capacity:
            return &OnCapacityValueChanged;
        case GameStatType::GrabSpeed:
            return &OnGrabSpeedValueChanged;
    }
    return nullptr;
}

const UpgradeData* GameStatsController::ElementInForce(GameStatType statType) const {
    const UpgradeValueStorage* table = TableOf(statType);
    // The element is picked by the stat's current level, so its price is what the next step from
    // that level costs.
    return table ? table->Find(GetStatLevel(statType)) : nullptr;
}

void GameStatsController::CheckData(platform::DataIssues& issues) const {
    // Searches the scene instead of using Instance(), so the check does not depend on a level
    // controller having registered itself. Without one in the scene there is no index count to
    // compare with, and nothing is reported.
    const LevelController* levels = GetScene().FindComponent<LevelController>(true);
    if (!levels) return;
    const std::int32_t indexCount = levels->PerLevelDataIndexCount();
    const auto checkList = [&](const char* field, const auto& list) {
        // Every empty entry is reported under its own path, such as "speedUpgradeValueStorages/1",
        // even when it lies beyond the indices the level controller selects.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) issues.Error(fmt::format("{0}/{1}", field, i), "no table given");
        // A short list gives one issue naming the first index it lacks: 2 tables for 3 indices
        // report index 2.
        if (static_cast<std::int32_t>(list.size()) < indexCount)
            issues.Error(field, fmt::format("no table for per-level data index {0} (the level controller selects "
                                            "{1} indices)",
                                            list.size(), indexCount));
    };
    checkList("beamRadiusUpgradeValueStorages", beamRadiusUpgradeValueStorages);
    checkList("speedUpgradeValueStorages", speedUpgradeValueStorages);
    checkList("capacityUpgradeValueStorages", capacityUpgradeValueStorages);
    checkList("grabSpeedValueStorages", grabSpeedValueStorages);
    checkList("grabbableObjectValueStorages", grabbableObjectValueStorages);
}

REGISTER_COMPONENT(GameStatsController);

// Does nothing when no controller is registered at the time the command runs.
REGISTER_DEVELOPER_COMMAND(AddGoldTest, [] {
    if (auto* controller = GameStatsController::Instance()) controller->AddGoldTest();
});

}  // namespace game
