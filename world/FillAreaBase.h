// FillAreaBase<T>: an area that fills while its T stays inside and fires once when full. The
// progress is the angle of the area's ring in degrees, 360 idle and 0 full; it changes by
// fillSpeed every frame (not every second), down while the target is inside and back up once it
// left, and the ring's material gets it as "_Arc1" every frame. An entry starts a routine that
// fires FillCompleteInteract at the end of the frame in which the progress reaches 0, or at once
// when the area is still full from before; leaving stops it.
//
// Every fill area raises FillAreaEntered and FillAreaExited on the event bus, with its own
// transform, so that a listener can tell the areas apart and see when one is gone.
#pragma once

#include "core/Yield_Utilities.h"
#include "core/events/EventController.h"
#include "platform/core/DataReport.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "world/InteractableAreaBase.h"

#include <algorithm>

namespace game {

template <class T>
class FillAreaBase : public InteractableAreaBase<T> {
public:
    static constexpr const char* SHADER_FILL_FLOAT_NAME = "_Arc1";
    static constexpr float IDLE_PROGRESS = 360;

    platform::Ref<platform::SpriteRenderer> fillSprite;  // setting: the ring
    float fillSpeed = 10;                                // setting: degrees per frame

    template <class V>
    static void FillAreaFields(V& v, FillAreaBase& c) {
        InteractableAreaBase<T>::InteractableAreaFields(v, c);
        v("fillSprite", c.fillSprite);
        v("fillSpeed", c.fillSpeed);
    }

    float Progress() const { return progress; }

    // A ring that does not move never fills; a full turn a frame is as fast as a fill can be.
    void CheckData(platform::DataIssues& issues) const {
        if (!(fillSpeed > 0 && fillSpeed <= IDLE_PROGRESS))
            issues.Error("fillSpeed", "expected degrees per frame above 0, up to 360");
    }

    void Interact(T& interactionTarget) override {
        D_Framework::Events::EventController::TriggerEvent(D_Framework::Events::ObservedEventType::FillAreaEntered,
                                                           platform::Ref<platform::Transform>(this->GetTransform()));
        sign = -1;
        fillInteractionRoutine = this->StartCoroutine(FillInteraction(platform::Ref<T>(interactionTarget)));
    }

    void StopInteraction(T& /*interactionTarget*/) override {
        D_Framework::Events::EventController::TriggerEvent(D_Framework::Events::ObservedEventType::FillAreaExited,
                                                           platform::Ref<platform::Transform>(this->GetTransform()));
        sign = +1;
        // Stopping a routine that already ended does nothing.
        if (fillInteractionRoutine) this->StopCoroutine(fillInteractionRoutine);
    }

protected:
    virtual void FillCompleteInteract(T& interactionTarget) = 0;

    void Update() override {
        progress = std::clamp(progress + fillSpeed * sign, 0.0f, IDLE_PROGRESS);
        if (fillSprite) fillSprite->GetMaterial().SetFloat(SHADER_FILL_FLOAT_NAME, progress);
    }

private:
    platform::Routine FillInteraction(platform::Ref<T> target) {
        while (progress > 0) co_await D_Framework::Yield_Utilities::EndOfFrame();
        // The target may have been destroyed while the area filled.
        if (target) FillCompleteInteract(*target);
    }

    float progress = IDLE_PROGRESS;
    float sign = +1;
    platform::RoutineHandle fillInteractionRoutine;
};

}  // namespace game
