#include "saucer/SaucerRayScaleController.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

#include <algorithm>
#include <variant>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::EventPayload;
using D_Framework::Events::ObservedEventType;

void SaucerRayScaleController::CheckData(platform::DataIssues& issues) const {
    if (!(progressDelta > 0 && progressDelta <= 1))
        issues.Error("progressDelta", "expected a step per frame above 0, up to 1");
    if (GetComponent<SaucerRay>()) {
        issues.Error("", fmt::format("'{0}' carries the SaucerRay itself: its scale would overwrite the "
                                         "beam radius; put this controller on a parent of the beam",
                                         GetGameObject().Name()));
    } else if (!GetComponentInChildren<SaucerRay>(true)) {
        issues.Error("", fmt::format("no SaucerRay below '{0}' to extend", GetGameObject().Name()));
    }
}

void SaucerRayScaleController::Awake() {
    EventController::AddListener(ObservedEventType::InputStarted, inputStartedAction);
    EventController::AddListener(ObservedEventType::FillAreaEntered, fillAreaEnteredAction);
    EventController::AddListener(ObservedEventType::FillAreaExited, fillAreaExitedAction);
    platform::Transform& transform = GetTransform();
    initialScale = transform.LocalScale();
    transform.SetLocalScale({initialScale.x, 0, initialScale.z});
}

void SaucerRayScaleController::Update() {
    // Per frame, not per second, like the other fills of the game.
    progress = std::clamp(progress + (isGainingProgress ? progressDelta : -progressDelta), 0.0f, 1.0f);
    GetTransform().SetLocalScale(initialScale * progress);
}

namespace {

// The area a fill-area notice names; empty when it names none.
platform::Ref<platform::Transform> AreaOf(const EventPayload& payload) {
    const auto* area = std::get_if<platform::Ref<platform::Transform>>(&payload);
    return area ? *area : platform::Ref<platform::Transform>{};
}

}  // namespace

bool SaucerRayScaleController::IsInsideFillArea() {
    std::erase_if(fillAreasInside, [](const platform::Ref<platform::Transform>& area) { return !area; });
    return !fillAreasInside.empty();
}

void SaucerRayScaleController::OnInputStarted(const EventPayload& /*payload*/) {
    // A touch inside an area (a tap on an upgrade button) leaves the beam retracted there.
    if (!IsInsideFillArea()) isGainingProgress = true;
}

void SaucerRayScaleController::OnFillAreaEntered(const EventPayload& payload) {
    fillAreasInside.push_back(AreaOf(payload));
    isGainingProgress = false;
}

void SaucerRayScaleController::OnFillAreaExited(const EventPayload& payload) {
    // An area made while the saucer already stood in it is left without entry: nothing to forget.
    const auto entry = std::find(fillAreasInside.begin(), fillAreasInside.end(), AreaOf(payload));
    if (entry != fillAreasInside.end()) fillAreasInside.erase(entry);
    if (!IsInsideFillArea()) isGainingProgress = true;
}

REGISTER_COMPONENT(SaucerRayScaleController);

}  // namespace game
