#include "saucer/Joystick.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>

namespace game {

using D_Framework::Events::EventController;
using D_Framework::Events::ObservedEventType;
using platform::Vec2;

namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 UP{0, 1};
// Below this squared length the input counts as zero and nothing is raised.
constexpr float ZERO_INPUT_SQUARED = 1e-10f;

// The unsigned angle between two vectors in degrees; 0 when either has next to no length.
float AngleBetween(Vec2 a, Vec2 b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)));
}

float Sign(float value) { return value > 0 ? 1.0f : -1.0f; }

}  // namespace

void Joystick::CheckData(platform::DataIssues& issues) const {
    if (!background) issues.Error("background", "the pad is missing (a rectangle of this file)");
    if (!handle) issues.Error("handle", "the knob is missing (a rectangle of this file)");
}

void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

void Joystick::Awake() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);

    canvas = platform::Canvas::Of(GetGameObject());
    if (!canvas) platform::Log::Error("{0}", NO_CANVAS_ERROR);

    if (background) background->SetPivot(CENTRE);
    if (handle) {
        handle->SetAnchorMin(CENTRE);
        handle->SetAnchorMax(CENTRE);
        handle->SetPivot(CENTRE);
        handle->SetAnchoredPosition(Vec2{0});
    }
}

void Joystick::FixedUpdate() {
    if (isActive && glm::dot(input, input) >= ZERO_INPUT_SQUARED)
        EventController::TriggerEvent(ObservedEventType::InputCommencing, input);
}

void Joystick::OnPointerDown(const platform::PointerEventData& eventData) {
    if (!canvas) return;
    UpdateInput(eventData.position);
    EventController::TriggerEvent(ObservedEventType::InputStarted);
}

void Joystick::OnDrag(const platform::PointerEventData& eventData) {
    if (canvas) UpdateInput(eventData.position);
}

void Joystick::OnPointerUp(const platform::PointerEventData& /*eventData*/) {
    input = Vec2{0};
    if (handle) handle->SetAnchoredPosition(Vec2{0});
    EventController::TriggerEvent(ObservedEventType::InputStopped);
}

void Joystick::UpdateInput(Vec2 pointerPosition) {
    if (!background) return;
    // A canvas lays out on the screen the same way whether a camera draws it or not, so the
    // pad's screen point comes from its layout alone and no camera is needed for it.
    const Vec2 position = background->ScreenPosition();
    const Vec2 radius = background->LocalRect().Size() * 0.5f;
    const float scaleFactor = canvas->ScaleFactor();

    // Screen pixels count y downward; the input counts it upward, as the canvas does.
    const Vec2 offset{pointerPosition.x - position.x, position.y - pointerPosition.y};
    // A pad without area has no rim to measure a deflection against.
    Vec2 value = radius.x > 0 && radius.y > 0 ? offset / (radius * scaleFactor) : Vec2{0};

    if (axisOptions == AxisOptions::Horizontal) value.y = 0;
    if (axisOptions == AxisOptions::Vertical) value.x = 0;

    const float magnitude = glm::length(value);
    if (magnitude <= deadZone)
        value = Vec2{0};
    else if (magnitude > 1)
        value /= magnitude;

    input = value;
    if (handle) handle->SetAnchoredPosition(input * radius * handleRange);
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }

float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    if (axisOptions != AxisOptions::Both) return Sign(value);

    const float angle = AngleBetween(input, UP);
    switch (snapAxis) {
        case AxisOptions::Horizontal:
            return angle < 22.5f || angle > 157.5f ? 0.0f : Sign(value);
        case AxisOptions::Vertical:
            return angle > 67.5f && angle < 112.5f ? 0.0f : Sign(value);
        case AxisOptions::Both:
            break;
    }
    return value;
}

}  // namespace game
