/*
 * Drives numbered blocks from the events of one trigger. Start attaches the handler and starts
 * tracking; each event then enters Tick, which runs the own block and the subscribers' blocks of
 * the current index, reports their longest delay back to the trigger and moves the index on.
 * Subscribers have to be added before a tick to take part in it, and a switch of trigger keeps
 * both them and the index.
 */
#include "core/prototyping/VisualPrototyper.h"

#include "core/prototyping/VisualPrototyperSubscriber.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <utility>

namespace D_Framework::VisualPrototyping {

void VisualPrototyper::CheckData(platform::DataIssues& issues) const {
    if (!visualActionTrigger) issues.Error("visualActionTrigger", "no trigger given");
}

void VisualPrototyper::Subscribe(VisualPrototyperSubscriber& visualPrototyperSubscriber) {
    // Entries are appended and not removed, so the index loop in Tick stays valid while the list
    // grows; a destroyed subscriber leaves a reference that is tested before use.
    subscribers.emplace_back(visualPrototyperSubscriber);
}

void VisualPrototyper::SwitchTrigger(platform::AssetRef<VisualActionAbstractTrigger> newTrigger) {
    if (!newTrigger) {
        platform::Log::Error("Trigger at {0} was not switched: no new trigger given", GetGameObject().Name());
        return;
    }
    // Taken while the old trigger is still held, since the view may point into that trigger's own
    // name; it is used up before the member is replaced.
    const std::string_view current = visualActionTrigger ? visualActionTrigger->Name() : "(none)";
    if (newTrigger == visualActionTrigger) {
        platform::Log::Info(
            "Attempted to set the same trigger. That is now allowed. Skipping...\nCurrent Trigger: {0}, New Trigger: "
            "{1}",
            current, newTrigger->Name());
        return;
    }
    platform::Log::Info("Trigger at {0} was switched from {1} to {2}", GetGameObject().Name(), current,
                        newTrigger->Name());
    if (visualActionTrigger) {
        // The handler leaves the old trigger before it joins the new one, so Tick does not answer
        // to both.
        visualActionTrigger->OnVisualActionTriggered.Remove(tickHandler);
        visualActionTrigger->Dispose();
    }
    visualActionTrigger = std::move(newTrigger);
    visualActionTrigger->OnVisualActionTriggered.Add(tickHandler);
    visualActionTrigger->StartTracking();
}

void VisualPrototyper::Start() {
    if (!visualActionTrigger) return;  // reported by the data check
    // The handler is attached before tracking starts, so that no tick can pass unheard.
    visualActionTrigger->OnVisualActionTriggered.Add(tickHandler);
    visualActionTrigger->StartTracking();
}

void VisualPrototyper::OnDestroy() {
    // The trigger is an asset and may outlive this prototyper; its routine may go on ticking.
    if (visualActionTrigger) visualActionTrigger->OnVisualActionTriggered.Remove(tickHandler);
}

void VisualPrototyper::Tick() {
    // One copy serves the whole tick, so the own block, the subscribers and the delay all refer to
    // the same number.
    const std::int32_t index = triggerPressCount;
    // Past the last own block only subscribers with longer lists still act: with two blocks here,
    // index 2 skips this line's call, yet the count goes on.
    if (static_cast<std::size_t>(index) < actionBlocks.size()) actionBlocks[index].ExecuteActionBlock(*this);
    // By index: a block's actions may bring new subscribers into the scene.
    for (std::size_t i = 0; i < subscribers.size(); ++i)
        if (VisualPrototyperSubscriber* subscriber = subscribers[i].Get())
            subscriber->ExecuteSubscriberActionBlock(index);
    // Reported after the blocks have run, so subscribers they added count too, and a trigger they
    // switched to gets the report. With an own delay of 1.5 and a subscriber's of 2 it is 2, and a
    // timer with a tickDuration of 1 next waits 3 seconds.
    if (visualActionTrigger) visualActionTrigger->UpdateData(VisualActionTimerTriggerData(EvaluateBlockDelay(index)));
    ++triggerPressCount;
}

float VisualPrototyper::EvaluateBlockDelay(std::int32_t index) const {
    float delay = 0;
    if (static_cast<std::size_t>(index) < actionBlocks.size())
        delay = std::max(delay, actionBlocks[index].MaxBlockDelay());
    for (const auto& subscriber : subscribers)
        if (subscriber) delay = std::max(delay, subscriber->GetMaxBlockDelay(index));
    return delay;
}

REGISTER_COMPONENT(VisualPrototyper);

}  // namespace D_Framework::VisualPrototyping
