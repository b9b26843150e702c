// Test helper for the stats' subscribers: a GameStatsController whose four stats each have one
// table, given level by level. Header only, for the test binaries of the gameplay layers.
#pragma once

#include "game/GameStatsController.h"
#include "game/UpgradeData.h"
#include "game/UpgradeValueStorage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <memory>
#include <vector>

struct StatTables {
    std::vector<game::UpgradeData> beamRadius{{1, -1}};
    std::vector<game::UpgradeData> speed{{1, -1}};
    std::vector<game::UpgradeData> capacity{{3, -1}};
    std::vector<game::UpgradeData> grabSpeed{{1, -1}};
};

inline game::GameStatsController& AddGameStats(platform::Scene& scene, const StatTables& tables = {}) {
    auto table = [](const std::vector<game::UpgradeData>& elements) {
        auto storage = std::make_shared<game::UpgradeValueStorage>();
        storage->elements = elements;
        return std::vector<platform::AssetRef<game::UpgradeValueStorage>>{storage};
    };
    auto& stats = scene.CreateObject("GameStats").AddComponent<game::GameStatsController>();
    stats.beamRadiusUpgradeValueStorages = table(tables.beamRadius);
    stats.speedUpgradeValueStorages = table(tables.speed);
    stats.capacityUpgradeValueStorages = table(tables.capacity);
    stats.grabSpeedValueStorages = table(tables.grabSpeed);
    return stats;
}
