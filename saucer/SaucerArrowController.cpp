/*
 * Event handlers choose the arrow's target and visibility, while Update turns the arrow every
 * frame and switches its renderer by distance. The handlers share the last cargo counts and the
 * flags for a won level and for upgrade guidance, so a change in one state can work out visibility
 * from the others. LevelInitialized supplies the sell and upgrade points, so it has to arrive
 * before cargo or gold changes can pick a useful target.
 */
#include "saucer/SaucerArrowController.h"

#include "game/GameStatsController.h"
#include "platform/core/TypeRegistry.h"
#include "presentation/ShownByScale.h"

#include <cmath>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;

namespace {

// The heading of a direction on the ground, in degrees 0..360: 0 along +z, 90 along +x.
float Heading(platform::Vec3 direction) {
    // Passing x before z measures the angle from +z; a direction along -x gives -90, which wraps
    // to 270.
    return platform::WrapDegrees(glm::degrees(std::atan2(direction.x, direction.z)));
}

}  // namespace

void SaucerArrowController::CheckData(platform::DataIssues& issues) const {
    if (!saucerParent) issues.Error("saucerParent", "the saucer the arrow points from is missing");
    // Written as a negated comparison so that NaN is reported too.
    if (!(magnitudeDisableThreshold >= 0)) issues.Error("magnitudeDisableThreshold", "a distance cannot be negative");
    if (!GetComponentInChildren<platform::Renderer>(true)) issues.Error("", "the arrow has no renderer to show");
}

void SaucerArrowController::Awake() {
    arrowRenderer = GetComponentInChildren<platform::Renderer>(true);
    EventController::AddListener(ObservedEventType::LevelInitialized, levelInitializedAction);
    EventController::AddListener(ObservedEventType::GrabbedItemCountChanged, grabbedItemCountChangedAction);
    EventController::AddListener(ObservedEventType::LevelWon, levelWonAction);
    EventController::AddListener(ObservedEventType::UpgradeAreaToggled, upgradeAreaToggledAction);
    ToggleSelf(false);
}

void SaucerArrowController::Start() {
    if (GameStatsController* stats = GameStatsController::Instance())
        stats->OnGoldCountChanged.Add({this, &SaucerArrowController::OnGoldCountChanged});
}

void SaucerArrowController::Update() {
    // Without a target or saucer the arrow keeps its last rotation and renderer state.
    if (!pointingTarget || !saucerParent) return;
    const platform::Vec3 target = pointingTarget->Position();
    // The heading runs from the target to the saucer: a target straight along +z gives 180, before
    // rotationCorrection.y is taken off.
    const float yaw = Heading(saucerParent->Position() - target);
    platform::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles({-rotationCorrection.x, yaw - rotationCorrection.y, -rotationCorrection.z});
    // The rotation is kept current even while hidden, so the arrow already has its direction when
    // it is shown.
    if (!IsShown()) return;
    const platform::Vec3 own = transform.Position();
    // Height is ignored, and the distance starts at the arrow itself, not at saucerParent. With a
    // threshold of 0.25, 0.2 turns the renderer off and 0.3 turns it on.
    const float distance = glm::length(platform::Vec2{own.x - target.x, own.z - target.z});
    if (arrowRenderer) arrowRenderer->SetEnabled(distance >= magnitudeDisableThreshold);
}

void SaucerArrowController::ToggleSelf(bool value) { ShowByScale(GetTransform(), value || isAlwaysActive); }

bool SaucerArrowController::IsShown() const { return IsShownByScale(GetTransform()); }

void SaucerArrowController::OnLevelInitialized(const EventPayload& payload) {
    const auto& level = std::get<LevelInitializedData>(payload);
    pointingTarget = level.sellPointTransform;
    isAlwaysActive = level.alwaysShowDirectionArrow;
    currentLevelUpgradeAreaTransform = level.upgradePointTransform;
    currentLevelSellAreaTransform = level.sellPointTransform;
    isLevelFinished = false;
    // Runs after isAlwaysActive is stored, because ToggleSelf reads it: a level that forces the
    // arrow shows it at once, aimed at the sell point.
    ToggleSelf(false);
}

void SaucerArrowController::OnGrabbedItemCountChanged(const EventPayload& payload) {
    const auto& cargo = std::get<GrabbedItemCountChangedData>(payload);
    currentGrabProgress = cargo.grabbedObjectCount;
    currentGrabMaxProgress = cargo.grabbedObjectMaxCount;
    ToggleSelf(IsFull() || isLevelFinished || isPointingToUpgradeArea);
    // A full cargo takes the target over from upgrade guidance, but not from the next-level area
    // once the level is won.
    if (IsFull() && !isLevelFinished) pointingTarget = currentLevelSellAreaTransform;
}

void SaucerArrowController::OnLevelWon(const EventPayload& payload) {
    const auto& nextLevelArea = std::get<platform::Ref<platform::Transform>>(payload);
    pointingTarget = nextLevelArea;
    currentAreaNextLevelTransform = nextLevelArea;
    ToggleSelf(true);
    isLevelFinished = true;
}

void SaucerArrowController::OnUpgradeAreaToggled(const EventPayload& payload) {
    // Only a true payload during guidance ends it; other toggles leave the once-a-run guidance
    // available.
    if (!std::get<bool>(payload) || !isPointingToUpgradeArea) return;
    isPointingToUpgradeArea = false;
    hasPointedToUpgradeArea = true;
    ToggleSelf(IsFull() || isLevelFinished);
    if (IsFull())
        pointingTarget = currentLevelSellAreaTransform;
    else if (isLevelFinished)
        pointingTarget = currentAreaNextLevelTransform;
}

void SaucerArrowController::OnGoldCountChanged(std::int32_t goldCount) {
    if (hasPointedToUpgradeArea || isLevelFinished) {
        isPointingToUpgradeArea = false;
        return;
    }
    // Gold equal to the price is enough: at a price of 50, 49 returns here and 50 starts the
    // guidance. Falling below the price later does not cancel it.
    const GameStatsController* stats = GameStatsController::Instance();
    // A maxed stat offers no upgrade to guide to.
    if (!stats || goldCount < stats->MinOpenUpgradePrice()) return;
    isPointingToUpgradeArea = true;
    pointingTarget = currentLevelUpgradeAreaTransform;
    ToggleSelf(true);
}

REGISTER_COMPONENT(SaucerArrowController);

}  // namespace game
