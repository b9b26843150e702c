#include "app/Autoplay.h"

#include "game/GameStatType.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/RectTransform.h"
#include "presentation/UIController.h"
#include "presentation/UpgradeButton.h"
#include "saucer/Joystick.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/CashBlock.h"
#include "world/GrabbableObject.h"
#include "world/MoneyStack.h"
#include "world/NextLevelArea.h"
#include "world/RecycleArea.h"
#include "world/TutorialGrabbableObject.h"
#include "world/UpgradeArea.h"

#include <algorithm>
#include <cstddef>

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// The stick's pad when the layout gives none: a drag this long is full deflection.
constexpr float FALLBACK_STICK_RADIUS = 100;
// Beyond this distance the saucer flies at full speed; nearer it slows down in proportion.
constexpr float SLOWING_DISTANCE = 1.5f;
// The least deflection while flying, so that the saucer never creeps.
constexpr float LEAST_SHARE = 0.2f;
// Standing still counts until the target is this many times the arrival distance away.
constexpr float REST_HYSTERESIS = 2.5f;
// How near the saucer's centre must come to an animal, to cash and to an area's centre.
constexpr float OVER_ANIMAL = 0.25f;
constexpr float OVER_CASH = 0.3f;
constexpr float IN_AREA = 0.3f;
// How far beyond an area's edge the saucer stands to reach an item that lies in the area.
constexpr float AREA_EDGE_MARGIN = 0.05f;
// Frames between two taps on the upgrade panel: the panel updates its buttons in between.
constexpr std::int32_t TAP_INTERVAL = 10;

Vec2 Ground(Vec3 point) { return {point.x, point.z}; }

// Keeps the nearer of `candidate` and what `nearest` holds, seen from `from` on the ground.
void KeepNearest(std::optional<Vec3>& nearest, Vec3 candidate, Vec3 from) {
    if (!nearest || glm::distance(Ground(candidate), Ground(from)) < glm::distance(Ground(*nearest), Ground(from)))
        nearest = candidate;
}

// Whole pixels: the bot's events read back from a recording as they were made.
Vec2 WholePixels(Vec2 point) { return glm::round(point); }

}  // namespace

struct Autoplay::Sight {
    const SaucerRay* ray = nullptr;
    Vec3 saucer{0};
    const Level* level = nullptr;
    const GameStatsController* stats = nullptr;
    const UIController* ui = nullptr;
    std::optional<Vec3> liftable;  // the nearest object the beam can take
    std::int32_t liftableCount = 0;
    std::optional<Vec3> cash;      // the nearest cash block to collect
    bool charging = false;         // an object in the beam charges
    std::optional<Vec3> recycler;
    std::optional<Vec3> upgrades;
    std::optional<Vec3> nextLevel;  // shown once the level is won
};

Autoplay::Autoplay(platform::Engine& engine) : engine_(engine) {
    const platform::Scene& scene = engine.GetScene();
    if (Saucer* saucer = scene.FindComponent<Saucer>(true)) saucer_ = *saucer;
    if (UIController* ui = scene.FindComponent<UIController>(true)) ui_ = *ui;
    if (const auto* body = saucer_ ? saucer_->GetComponent<platform::SphereCollider>() : nullptr)
        saucerReach_ = body->radius;
    const LevelController* levels = LevelController::Instance();
    startLevelIndex_ = levels ? levels->CurrentLevelIndexRaw() : 0;
}

std::int32_t Autoplay::FinishedLevels() const {
    const LevelController* levels = LevelController::Instance();
    return levels ? levels->CurrentLevelIndexRaw() - startLevelIndex_ : 0;
}

void Autoplay::BeforeFrame() {
    framesSinceTap_ = std::min(framesSinceTap_ + 1, TAP_INTERVAL);
    if (tapHeld_) {
        engine_.GetInput().QueueRelease();
        tapHeld_ = false;
        return;
    }
    Act(Look());
}

void Autoplay::Cast::Take(Level& level, const platform::Scene& scene) {
    std::vector<platform::Ref<CashBlock>> pooled = std::move(blocks);
    *this = Cast{};
    blocks = std::move(pooled);
    this->level = level;
    std::vector<const platform::Transform*> walk{&level.GetTransform()};
    while (!walk.empty()) {
        const platform::Transform& transform = *walk.back();
        walk.pop_back();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) walk.push_back(transform.GetChild(i));
        const platform::GameObject& object = transform.GetGameObject();
        if (auto* animal = object.GetComponent<GrabbableObject>()) animals.emplace_back(animal);
        if (auto* crate = object.GetComponent<TutorialGrabbableObject>()) crates.emplace_back(crate);
        if (auto* stack = object.GetComponent<MoneyStack>()) stacks.emplace_back(stack);
        if (auto* area = object.GetComponent<RecycleArea>()) recycler = {area, object.GetComponent<platform::BoxCollider>()};
        if (auto* area = object.GetComponent<UpgradeArea>()) upgrades = {area, object.GetComponent<platform::BoxCollider>()};
        if (auto* area = object.GetComponent<NextLevelArea>())
            nextLevel = {area, object.GetComponent<platform::BoxCollider>()};
    }
    // The pool lends the piles their blocks, so they lie outside the level; it makes them all
    // as the game starts and keeps them for the run, so they are gathered once.
    if (blocks.empty())
        for (const auto& object : scene.Objects())
            if (auto* block = object->GetComponent<CashBlock>()) blocks.emplace_back(block);
}

Autoplay::Sight Autoplay::Look() {
    Sight sight;
    const LevelController* levels = LevelController::Instance();
    sight.stats = GameStatsController::Instance();
    sight.ui = ui_.Get();
    sight.level = levels ? levels->CurrentLevel() : nullptr;
    sight.ray = saucer_ ? saucer_->Ray() : nullptr;
    if (!sight.ray || !sight.level || !sight.stats) return sight;
    if (cast_.level.Get() != sight.level) cast_.Take(*levels->CurrentLevel(), engine_.GetScene());
    sight.saucer = saucer_->GetTransform().Position();
    const std::int32_t beamLevel = sight.stats->GetStatLevel(GameStatType::BeamRadius);
    const auto there = [](const platform::Component* component) {
        return component && component->GetGameObject().ActiveInHierarchy() &&
               !component->GetGameObject().IsDestroyPending();
    };
    // The areas shown, and where the saucer would stand in one of them.
    footprints_.clear();
    const auto area = [&](const Cast::Area& cast, std::optional<Vec3>& at) {
        if (!there(cast.area.Get())) return;
        at = cast.area->GetTransform().Position();
        if (const platform::BoxCollider* box = cast.box.Get()) {
            // The shipped areas stand upright, unturned and unscaled.
            const Vec3 centre = cast.area->GetTransform().TransformPoint(box->center);
            footprints_.emplace_back(Ground(centre), Vec2{box->size.x, box->size.z} * 0.5f + saucerReach_);
        }
    };
    area(cast_.recycler, sight.recycler);
    area(cast_.upgrades, sight.upgrades);
    area(cast_.nextLevel, sight.nextLevel);
    // The beam draws in inside an area: what stands there cannot be grabbed.
    const auto liftable = [&](const platform::Component& object) {
        const Vec3 at = object.GetTransform().Position();
        if (InAnArea(Ground(at))) return;
        KeepNearest(sight.liftable, at, sight.saucer);
        ++sight.liftableCount;
    };

    for (const auto& ref : cast_.animals) {
        const GrabbableObject* animal = ref.Get();
        if (!there(animal)) continue;
        if (animal->Phase() == GrabPhase::Charging) sight.charging = true;
        if (animal->Phase() == GrabPhase::Free && animal->IsInteractable() &&
            animal->beamLevelGrabThreshold <= beamLevel)
            liftable(*animal);
    }
    for (const auto& ref : cast_.crates) {
        const TutorialGrabbableObject* crate = ref.Get();
        if (!there(crate) || crate->IsLifting()) continue;
        if (crate->IsBeingGrabbed()) sight.charging = true;
        else if (crate->IsInteractable()) liftable(*crate);
    }
    const bool cashOut = std::any_of(cast_.stacks.begin(), cast_.stacks.end(),
                                     [](const auto& stack) { return stack && stack->ActiveItemCount() > 0; });
    if (cashOut)
        for (const auto& ref : cast_.blocks) {
            const CashBlock* block = ref.Get();
            if (there(block) && block->IsInteractable() && !block->IsCollecting())
                KeepNearest(sight.cash, block->GetTransform().Position(), sight.saucer);
        }
    return sight;
}

void Autoplay::Act(const Sight& sight) {
    if (!sight.ray || !sight.level || !sight.stats) return Rest();
    const SaucerRay& ray = *sight.ray;
    const std::int32_t cargo = ray.GrabbedObjectCount();
    const bool won = sight.nextLevel.has_value();
    const bool cargoWins = !won && sight.level->CurrentScore() + cargo >= sight.level->scoreRequirement;

    if (sight.recycler && (ray.IsRecycling() || (cargo > 0 && !sight.charging &&
                                                 (ray.IsFullGrabbedObjects() || cargoWins || !sight.liftable))))
        return FlyTo(sight, Ground(*sight.recycler), IN_AREA);
    if (sight.charging) return Rest();
    if (sight.cash) return FlyOver(sight, *sight.cash, OVER_CASH);

    const std::int32_t gold = sight.stats->statsState.goldCount;
    if (nothingToBuyAt_ && *nothingToBuyAt_ != gold) nothingToBuyAt_.reset();
    if (const UpgradeButton* choice = sight.upgrades && !nothingToBuyAt_ ? ChosenUpgrade(sight) : nullptr) {
        if (!sight.ui->IsUpgradePanelShown()) return FlyTo(sight, Ground(*sight.upgrades), IN_AREA);
        Rest();
        if (framesSinceTap_ < TAP_INTERVAL) return;
        const auto* rect = choice->GetComponent<platform::RectTransform>();
        if (!rect || !choice->IsClickable()) {
            nothingToBuyAt_ = gold;
            return;
        }
        return Tap(rect->ScreenRect().Center());
    }
    if (won) return FlyTo(sight, Ground(*sight.nextLevel), IN_AREA);
    if (sight.liftable) return FlyOver(sight, *sight.liftable, OVER_ANIMAL);
    Rest();
}

const UpgradeButton* Autoplay::ChosenUpgrade(const Sight& sight) {
    if (!sight.ui) return nullptr;
    const std::int32_t gold = sight.stats->statsState.goldCount;
    // The points within reach: the score, the cargo (lifting and stowed), the grabs charging and
    // what the beam can still take. Short of the requirement, only a stronger beam helps.
    const std::int32_t reachable = sight.level->CurrentScore() + sight.ray->GrabbedObjectCount() +
                                   sight.ray->PreliminaryObjectCount() + sight.liftableCount;
    const bool beamNeeded = !sight.nextLevel && reachable < sight.level->scoreRequirement;
    const UpgradeButton* cheapest = nullptr;
    for (std::size_t i = 0; i < platform::EnumNames<GameStatType>.size(); ++i) {
        const auto stat = static_cast<GameStatType>(i);
        const UpgradeButton* button = sight.ui->upgradePanel.ButtonOf(stat);
        if (!button || button->IsMaxLevel() || button->CurrentUpgradeGoldCost() > gold) continue;
        if (beamNeeded && stat != GameStatType::BeamRadius) continue;
        if (!cheapest || button->CurrentUpgradeGoldCost() < cheapest->CurrentUpgradeGoldCost()) cheapest = button;
    }
    return cheapest;
}

void Autoplay::FlyTo(const Sight& sight, Vec2 target, float arrived) {
    const Vec2 offset = target - Ground(sight.saucer);
    const float distance = glm::length(offset);
    if (distance <= (held_ ? arrived : arrived * REST_HYSTERESIS)) return Rest();
    Steer(offset / distance, std::clamp(distance / SLOWING_DISTANCE, LEAST_SHARE, 1.0f));
}

void Autoplay::FlyOver(const Sight& sight, Vec3 item, float arrived) {
    // Hovering while the saucer still touches an area would leave the beam drawn in for good: the
    // saucer stops only once it is clear of every area, and an item lying in one is taken from
    // beyond its edge.
    const bool beamDrawnIn = InAnArea(Ground(sight.saucer));
    FlyTo(sight, OutOfAreas(Ground(item)), beamDrawnIn ? 0.0f : arrived);
}

bool Autoplay::InAnArea(Vec2 point) const {
    return std::any_of(footprints_.begin(), footprints_.end(), [point](const auto& footprint) {
        return glm::all(glm::lessThan(glm::abs(point - footprint.first), footprint.second));
    });
}

Vec2 Autoplay::OutOfAreas(Vec2 point) const {
    for (const auto& [centre, half] : footprints_) {
        const Vec2 offset = point - centre;
        const Vec2 depth = half - glm::abs(offset);  // how far inside, along each axis
        if (depth.x <= 0 || depth.y <= 0) continue;
        // Out across the nearer edge.
        const int axis = depth.x < depth.y ? 0 : 1;
        point[axis] = centre[axis] + (offset[axis] < 0 ? -1.0f : 1.0f) * (half[axis] + AREA_EDGE_MARGIN);
    }
    return point;
}

void Autoplay::Steer(Vec2 groundDirection, float share) {
    const Joystick* stick = ui_ ? ui_->joystickPanel.joystick.Get() : nullptr;
    const auto* area = stick ? stick->GetComponent<platform::RectTransform>() : nullptr;
    if (!area) return;
    const float padRadius = stick->background ? stick->background->ScreenRect().width * 0.5f : 0;
    const float radius = padRadius > 0 ? padRadius : FALLBACK_STICK_RADIUS;
    // Low in the stick's area, where no button lies, with room for the whole pad.
    const platform::Rect touchArea = area->ScreenRect();
    const Vec2 anchor = WholePixels({touchArea.Center().x, touchArea.Max().y - radius * 1.3f});
    platform::Input& input = engine_.GetInput();
    if (!held_) {
        // The press only places the pad; the drag begins in the next frame.
        input.QueuePress(anchor);
        held_ = true;
        pointer_ = anchor;
        return;
    }
    // Screen-up is the ground's +z.
    const Vec2 to = WholePixels(anchor + Vec2{groundDirection.x, -groundDirection.y} * (share * radius));
    if (to == pointer_) return;
    input.QueueMove(to);
    pointer_ = to;
}

void Autoplay::Rest() {
    if (!held_) return;
    engine_.GetInput().QueueRelease();
    held_ = false;
}

void Autoplay::Tap(Vec2 screenPoint) {
    Rest();
    engine_.GetInput().QueuePress(WholePixels(screenPoint));
    tapHeld_ = true;
    framesSinceTap_ = 0;
}

}  // namespace game
