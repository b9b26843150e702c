#include "app/RunReport.h"

#include "game/GameStatsController.h"
#include "game/LevelController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Pause.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferencesStore.h"
#include "platform/io/WholeFile.h"
#include "platform/nav/NavMeshSurface.h"
#include "presentation/GameSettings.h"
#include "presentation/UIController.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerArrowController.h"
#include "saucer/SaucerRay.h"
#include "saucer/SaucerRayScaleController.h"
#include "world/AnimalMovementControllerBase.h"
#include "world/CashBlock.h"
#include "world/GrabbableObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {
namespace {

// In GrabPhase order.
constexpr std::array<const char*, 5> PHASE_NAMES{"free", "charging", "lifting", "stowed", "sold"};
// Roaming loops over this when it has no scene or no level controller. As a named object of the
// type that Scene::Objects() gives, it lets the conditional there yield a reference; a copy is
// impossible because the elements are unique_ptr.
const std::vector<std::unique_ptr<platform::GameObject>> NO_OBJECTS;

// The current level's grabbable objects by phase: those in the level and those the beam carries
// (which may come from an earlier level).
nlohmann::json ObjectsByPhase(const platform::Scene* scene, const LevelController* levels, const SaucerRay* ray) {
    // A phase's numeric value is the index here, so a phase added to GrabPhase needs its name at
    // the same position in PHASE_NAMES; without it the index would run past the array.
    std::array<std::int32_t, PHASE_NAMES.size()> counts{};
    const platform::Transform* beamParent = ray ? ray->BeamParent() : nullptr;
    if (scene) {
        for (const auto& object : scene->Objects()) {
            const auto* grabbable = object->GetComponent<GrabbableObject>();
            if (!grabbable) continue;
            const platform::Transform& transform = object->GetTransform();
            const bool inLevel = levels && levels->IsInCurrentLevel(transform);
            const bool carried = beamParent && transform.IsChildOf(*beamParent);
            // Either condition is enough, and an object that meets both is still counted once.
            // Without a ray there is no beam parent, so only the objects in the level count.
            if (inLevel || carried) ++counts[static_cast<std::size_t>(grabbable->Phase())];
        }
    }
    nlohmann::json objects = nlohmann::json::object();
    // Phases with no objects are written too, as 0, so a reader finds all five keys.
    for (std::size_t phase = 0; phase < PHASE_NAMES.size(); ++phase) objects[PHASE_NAMES[phase]] = counts[phase];
    return objects;
}

// The current level's animals standing on its ground, by what their roaming does, and the farthest
// any of them stands outside the level's walkable area (the ground its navigation mesh is built
// from, less the obstacles), which should always be 0.
nlohmann::json Roaming(const platform::Scene* scene, const LevelController* levels) {
    std::int32_t walking = 0, idle = 0, held = 0;
    // Starting from 0 means the result is never negative, and it stays 0 when no animal has a
    // navigation surface above it.
    float farthestOutside = 0;
    // Both pointers are checked here because the loop body uses levels without a check of its own.
    for (const auto& object : scene && levels ? scene->Objects() : NO_OBJECTS) {
        const auto* grabbable = object->GetComponent<GrabbableObject>();
        const platform::Transform& transform = object->GetTransform();
        if (!grabbable || !levels->IsInCurrentLevel(transform)) continue;
        // Animals in the later phases are no longer on the ground, so their position would say
        // nothing about the walkable area.
        if (grabbable->Phase() != GrabPhase::Free && grabbable->Phase() != GrabPhase::Charging) continue;
        // Held is tested before walking, so an animal that is both counts only as held. An object
        // without a movement controller counts as idle, which keeps the three counts adding up to
        // the animals looked at.
        if (const auto* roaming = object->GetComponent<AnimalMovementControllerBase>())
            ++(roaming->IsHeld() ? held : roaming->IsWalking() ? walking : idle);
        else
            ++idle;
        // Climbs from the animal itself through its parents to the nearest navigation surface and
        // stops there, so that a surface further up is not measured as well.
        for (const platform::Transform* node = &transform; node; node = node->Parent()) {
            if (const auto* surface = node->GetGameObject().GetComponent<platform::NavMeshSurface>()) {
                farthestOutside = std::max(farthestOutside, surface->DistanceOutsideWalkableArea(transform.Position()));
                break;
            }
        }
    }
    return {{"walking", walking}, {"idle", idle}, {"held", held}, {"farthestOutsideWalkableArea", farthestOutside}};
}

// The cash blocks out in every pile, and what the collected ones paid in the run.
nlohmann::json Cash(const platform::Scene* scene) {
    std::int32_t active = 0;
    // Inactive blocks are left out, while blocks already flying up the beam are still active and
    // count.
    if (scene)
        for (const auto& object : scene->Objects())
            if (object->ActiveInHierarchy() && object->GetComponent<CashBlock>()) ++active;
    // The record belongs to the class and not to a scene, so the collected totals are reported
    // even when there is no scene.
    const CashBlock::CollectedRecord& collected = CashBlock::Collected();
    return {{"active", active}, {"collectedBlocks", collected.blocks}, {"collectedGold", collected.gold}};
}

// The HUD as the player reads it: its texts, whether the upgrade panel is open, and each
// upgrade button's level, price and whether it can be pressed. Empty without a HUD.
nlohmann::json Hud(const platform::Scene* scene) {
    const UIController* ui = scene ? scene->FindComponent<UIController>(true) : nullptr;
    if (!ui) return nlohmann::json::object();
    const auto text = [](const platform::Ref<platform::TextLabel>& label) { return label ? label->Text() : ""; };
    const UIController::LevelPanel& panel = ui->levelPanel;
    nlohmann::json hud = {{"gold", text(panel.goldText)},           {"progress", text(panel.progressText)},
                          {"speed", text(panel.speedText)},         {"capacity", text(panel.capacityText)},
                          {"grabSpeed", text(panel.grabSpeedText)}, {"upgradePanelShown", ui->IsUpgradePanelShown()}};
    // The index serves both as the GameStatType value and as the position of its name, so the
    // values must run from 0 in the order of the names. A stat without a button gets no key at
    // all.
    for (std::size_t i = 0; i < platform::EnumNames<GameStatType>.size(); ++i) {
        const UpgradeButton* button = ui->upgradePanel.ButtonOf(static_cast<GameStatType>(i));
        if (!button) continue;
        hud[platform::EnumNames<GameStatType>[i]] = {{"level", text(button->visualElements.upgradeLevelText)},
                                                     {"price", text(button->visualElements.upgradePriceText)},
                                                     {"clickable", button->IsClickable()}};
    }
    return hud;
}

// The direction arrow as shown: whether it is, and the name of what it points at (null for none).
nlohmann::json Arrow(const platform::Scene* scene) {
    const SaucerArrowController* arrow = scene ? scene->FindComponent<SaucerArrowController>(true) : nullptr;
    const platform::Transform* target = arrow ? arrow->PointingTarget() : nullptr;
    // Both branches of the target are wrapped as JSON because a conditional needs one common type
    // for a string and a null.
    return {{"shown", arrow && arrow->IsShown()},
            {"target", target ? nlohmann::json(target->GetGameObject().Name()) : nlohmann::json(nullptr)}};
}

// What was heard: each loaded effect's count of plays, the music loop heard at the end (null for
// none) and the three switches as the run ended: Sound and Music as heard (off under --mute
// too), Vibration as saved.
nlohmann::json Audio(const platform::Scene* scene) {
    const platform::Audio* audio = scene ? scene->FindService<platform::Audio>() : nullptr;
    const platform::PreferencesStore* store = scene ? scene->FindService<platform::PreferencesStore>() : nullptr;
    nlohmann::json effects = nlohmann::json::object();
    if (audio)
        for (const auto& sound : audio->Sounds())
            if (!sound->music) effects[sound->name] = sound->plays;
    const platform::Audio::Sound* music = audio ? audio->CurrentMusic() : nullptr;
    return {{"effects", effects},
            {"music", music ? nlohmann::json(music->name) : nlohmann::json(nullptr)},
            {"sound", audio && audio->SoundHeard()},
            {"musicOn", audio && audio->MusicHeard()},
            {"vibration", store && GameSettings::Load(*store).vibration}};
}

}  // namespace

std::string RunReportText(const platform::RunSummary& summary) {
    nlohmann::json report = {{"frames", summary.frames}, {"seconds", summary.simulatedSeconds}};

    const LevelController* levels = LevelController::Instance();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    report["levelIndexRaw"] = levels ? levels->CurrentLevelIndexRaw() : 0;
    report["score"] = level ? level->CurrentScore() : 0;
    report["scoreRequirement"] = level ? level->scoreRequirement : 0;

    const GameStatsController* stats = GameStatsController::Instance();
    const GameStatsController::StatsState state =
        stats ? stats->statsState : GameStatsController::StatsState{0, 0, 0, 0, 0};
    report["gold"] = state.goldCount;
    report["stats"] = {{"BeamRadius", state.beamRadiusLevel},
                       {"Speed", state.speedLevel},
                       {"Capacity", state.capacityLevel},
                       {"GrabSpeed", state.grabSpeedLevel}};

    // A scene without a saucer reports it at the origin with no cargo.
    const platform::Scene* scene = platform::Scene::Current();
    const Saucer* saucer = scene ? scene->FindComponent<Saucer>(true) : nullptr;
    const platform::Vec3 position = saucer ? saucer->GetTransform().Position() : platform::Vec3{0};
    report["saucer"] = {{"position", {position.x, position.y, position.z}},
                        {"yaw", saucer ? saucer->GetTransform().EulerAngles().y : 0.0f}};
    const SaucerRay* ray = saucer ? saucer->Ray() : nullptr;
    report["cargo"] = {{"count", ray ? ray->GrabbedObjectCount() : 0},
                       {"capacity", ray ? ray->GrabCapacity() : 0},
                       {"reserved", ray ? ray->PreliminaryObjectCount() : 0}};
    report["objects"] = ObjectsByPhase(scene, levels, ray);
    report["lifted"] = ray ? ray->LiftedCount() : 0;
    report["roaming"] = Roaming(scene, levels);
    const SaucerRay::SalesRecord sales = ray ? ray->Sales() : SaucerRay::SalesRecord{};
    report["sales"] = {{"count", sales.count}, {"objectsSold", sales.objectsSold}, {"valueSold", sales.valueSold}};
    report["cash"] = Cash(scene);
    report["hud"] = Hud(scene);
    report["arrow"] = Arrow(scene);
    const SaucerRayScaleController* extension = scene ? scene->FindComponent<SaucerRayScaleController>(true) : nullptr;
    report["beamExtension"] = extension ? extension->Progress() : 0.0f;
    report["audio"] = Audio(scene);
    const platform::Pause* pause = scene ? scene->FindService<platform::Pause>() : nullptr;
    report["paused"] = pause && pause->IsPaused();

    return report.dump(2) + "\n";
}

bool WriteRunReport(const std::filesystem::path& file, const platform::RunSummary& summary) {
    if (const auto problem = platform::WriteWholeFile(file, RunReportText(summary))) {
        platform::Log::Error("No run report: {0}", *problem);
        return false;
    }
    return true;
}

}  // namespace game
