/*
 * Watches one key by handing MB_Utilities::ExecuteWhen a condition and an action, the latter
 * raising the trigger's event. The handle it returns is kept so that Dispose can stop the routine.
 */
#include "core/prototyping/VisualActionButtonTrigger.h"

#include "core/MB_Utilities.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Input.h"

namespace D_Framework::VisualPrototyping {

void VisualActionButtonTrigger::CheckData(platform::DataIssues& issues) const {
    if (triggerButtonCode.empty()) issues.Error("triggerButtonCode", "no key given");
}

void VisualActionButtonTrigger::StartTracking() {
    const auto self = WeakSelf<VisualActionButtonTrigger>();
    trackRoutine = MB_Utilities::ExecuteWhen(
        [self] {
            const auto trigger = self.lock();
            const platform::Scene* scene = platform::Scene::Current();
            // The order matters: the input service is reached only with a live trigger and a
            // current scene. The key is read at each check, so a changed triggerButtonCode applies
            // without a restart.
            return trigger && scene && scene->Service<platform::Input>().GetKeyDown(trigger->triggerButtonCode);
        },
        [self] {
            if (const auto trigger = self.lock()) trigger->InvokeVisualActionEvent();
        });
}

void VisualActionButtonTrigger::Dispose() {
    if (MB_Utilities::Instance()) MB_Utilities::StopHostCoroutine(trackRoutine);
}

REGISTER_ASSET(VisualActionButtonTrigger);

}  // namespace D_Framework::VisualPrototyping
