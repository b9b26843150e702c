// Joystick: the on-screen stick. It turns a pointer press and drag on its rectangle into an input
// vector (each component in -1..1, length at most 1) and publishes it on the event bus:
// InputStarted on the press, InputCommencing with the input on every physics step while the
// input is not zero and the stick is active, and InputStopped on the release. The pad
// (`background`) and the knob (`handle`) are rectangles under it; the knob follows the finger up
// to the pad's rim. Scenes choose one of its two kinds: FixedJoystick, whose pad stays where the
// layout puts it, or FloatingJoystick, whose pad appears under the finger.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <cstdint>

namespace game {

enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

}  // namespace game

namespace platform {
template <>
inline constexpr auto EnumNames<game::AxisOptions> = std::array{"Both", "Horizontal", "Vertical"};
}  // namespace platform

namespace game {

class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IDragHandler,
                 public platform::IPointerUpHandler {
public:
    static constexpr const char* NO_CANVAS_ERROR = "The Joystick is not placed inside a canvas";

    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    platform::Ref<platform::RectTransform> background;
    platform::Ref<platform::RectTransform> handle;

    template <class V>
    static void Fields(V& v, Joystick& c) {
        v("handleRange", c.handleRange);
        v("deadZone", c.deadZone);
        v("axisOptions", c.axisOptions);
        v("snapX", c.snapX);
        v("snapY", c.snapY);
        v("background", c.background);
        v("handle", c.handle);
    }
    void CheckData(platform::DataIssues& issues) const;

    float HandleRange() const { return handleRange; }
    // Stores the absolute value.
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    // Stores the absolute value.
    void SetDeadZone(float value);

    // The input, snapped to -1, 0 or 1 per axis where snapX / snapY ask for it.
    float Horizontal() const;
    float Vertical() const;
    platform::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The unsnapped input, as the events carry it.
    platform::Vec2 Input() const { return input; }
    bool IsActive() const { return isActive; }

    void ToggleInput(bool value) { isActive = value; }

    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnDrag(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;

protected:
    Joystick() = default;

    // The set-up runs on creation rather than before the first frame: pointer events are handed
    // out before Start in a frame, and a press in the very first frame must find the stick ready.
    void Awake() override;
    void FixedUpdate() override;

    // The canvas the stick lies on; null when it lies on none (then it takes no input).
    platform::Canvas* GetCanvas() const { return canvas.Get(); }

private:
    void UpdateInput(platform::Vec2 pointerPosition);
    float SnapFloat(float value, AxisOptions snapAxis) const;

    float handleRange = 1;
    float deadZone = 0;
    platform::Ref<platform::Canvas> canvas;
    platform::Vec2 input{0};
    bool isActive = true;
};

}  // namespace game
