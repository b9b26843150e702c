/*
 * Shows pooled images in an origin area, sends each toward a target and hides it when its drawn
 * life ends. One index ties an entry of itemsToPool to its pool, so both must keep the same order.
 * A burst places an image, starts its flight and then leaves the hiding to a timer of the same
 * length. A last timer announces the end of the whole burst.
 */
#include "core/ui/UI_BurstController.h"

#include "core/MB_Utilities.h"
#include "core/ui/UI_BurstEntity.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace D_Framework {

// Registration runs during static initialization, so the scene and its controller are looked up
// only when the command is invoked; without either, nothing happens.
const bool UI_BurstController::commandsRegistered = platform::DeveloperCommands::Register("PreviewBurst", [] {
    const platform::Scene* scene = platform::Scene::Current();
    if (UI_BurstController* burst = scene ? scene->FindComponent<UI_BurstController>() : nullptr) burst->PreviewBurst();
});

void UI_BurstController::CheckData(platform::DataIssues& issues) const {
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
        const UI_BurstObjectPoolItem& item = itemsToPool[i];
        // Builds the path of a field within its entry, such as itemsToPool/2/target.
        const auto field = [i](const char* name) { return fmt::format("itemsToPool/{0}/{1}", i, name); };
        if (!item.pooledObject)
            issues.Error(field("pooledObject"), "no image template given");
        else if (!item.pooledObject->RootHasComponent("UI_BurstEntity"))
            issues.Error(field("pooledObject"),
                         fmt::format("the root of '{0}' has no UI_BurstEntity", item.pooledObject->FileName()));
        if (item.pooledAmount < 0) issues.Error(field("pooledAmount"), "the amount cannot be negative");
        if (!item.target) issues.Error(field("target"), "no target given");
        if (!item.originBounds) issues.Error(field("originBounds"), "no origin area given");
        // An entry without targetCanvas passes, because TargetPoint then takes the canvas from the
        // target itself.
        if (item.target && item.targetCanvas && item.target->GetCanvas() != item.targetCanvas.Get())
            issues.Error(field("targetCanvas"), "is not the canvas of target");
        if (item.transitionTime < 0) issues.Error(field("transitionTime"), "must not be negative");
        // This bound keeps the shortest life, transitionTime - transitionTimeOffset, from going
        // negative.
        if (item.transitionTimeOffset < 0 || item.transitionTimeOffset > item.transitionTime)
            issues.Error(field("transitionTimeOffset"), "must lie between 0 and transitionTime");
    }
    // With no entries any previewIndex is accepted. The negative test comes first because the cast
    // would turn -1 into a huge unsigned number.
    if (!itemsToPool.empty() && (previewIndex < 0 || static_cast<std::size_t>(previewIndex) >= itemsToPool.size()))
        issues.Error("previewIndex", fmt::format("{0} names no entry of itemsToPool", previewIndex));
}

void UI_BurstController::InitializePool() {
    for (const UI_BurstObjectPoolItem& item : itemsToPool) AddPool(item, &GetTransform());
}

void UI_BurstController::Burst(std::int32_t burstEntityIndex) {
    if (burstEntityIndex < 0 || static_cast<std::size_t>(burstEntityIndex) >= itemsToPool.size()) {
        platform::Log::Error("{0} has no burst {1}", GetGameObject().Name(), burstEntityIndex);
        return;
    }
    const UI_BurstObjectPoolItem& item = itemsToPool[burstEntityIndex];
    // With a transitionTime of 1 and an offset of 0.25 this is 1.25 seconds, and lives are drawn
    // between 0.75 and 1.25.
    const float longest = item.transitionTime + item.transitionTimeOffset;
    for (const platform::Ref<platform::GameObject>& pooled : GetAllPooledObjects(burstEntityIndex)) {
        platform::GameObject* image = pooled.Get();
        if (!image) continue;
        image->SetActive(true);
        platform::RectTransform* rect = image->GetComponent<platform::RectTransform>();
        const platform::Vec3 position = GetImagePosition(item);
        // The image must be placed before MoveToTarget, since the flight takes its start from the
        // current anchored position.
        if (rect) rect->SetAnchoredPosition({position.x, position.y});
        // One draw serves as both flight time and time until hiding, so the image disappears about
        // when it arrives.
        const float delay = randomData.GetRandomValue(longest, item.transitionTime - item.transitionTimeOffset);
        if (UI_BurstEntity* entity = image->GetComponent<UI_BurstEntity>(); entity && rect && item.target)
            entity->MoveToTarget(TargetPoint(item, *rect), delay);
        // The lambda copies the Ref instead of holding the raw pointer, and tests it when the
        // timer fires, as the image may be gone by then.
        MB_Utilities::Execute(delay, [pooled] {
            if (pooled) pooled->SetActive(false);
        });
    }
    // Waits for the longest possible life, not the longest one drawn, and is scheduled even when
    // the pool holds no images.
    MB_Utilities::Execute(longest, [self = platform::Ref<UI_BurstController>(this)] {
        if (self) self->OnAllImagesReached.Invoke();
    });
}

platform::Vec3 UI_BurstController::GetImagePosition(const UI_BurstObjectPoolItem& burstObjectPoolItem) {
    const platform::RectTransform* origin = burstObjectPoolItem.originBounds.Get();
    if (!origin) return platform::Vec3{0};  // reported by the data check
    const platform::Vec2 p = origin->AnchoredPosition();
    const platform::Vec2 size = origin->LocalRect().Size();
    // Spreads half the size to either side of the anchored position: a width of 200 at x = 50
    // gives -50 to 150.
    const float x = p.x + randomData.GetRandomValue(-size.x / 2, size.x / 2);  // x is drawn first
    const float y = p.y + randomData.GetRandomValue(-size.y / 2, size.y / 2);
    return {x, y, 0};
}

// The caller must have checked item.target, which is dereferenced here untested.
platform::Vec2 UI_BurstController::TargetPoint(const UI_BurstObjectPoolItem& item,
                                               const platform::RectTransform& image) const {
    // The target's rectangle in the space of its root canvas.
    platform::Vec2 point = item.target->Layout().CanvasRect().Center();
    const platform::Canvas* targetCanvas = item.targetCanvas ? item.targetCanvas.Get() : item.target->GetCanvas();
    const platform::Canvas* imageCanvas = image.GetCanvas();
    // Root canvases are compared because the point is in root canvas space: nested canvases under
    // one root need no conversion.
    if (targetCanvas && imageCanvas && &targetCanvas->RootCanvas() != &imageCanvas->RootCanvas())
        point = imageCanvas->ScreenToCanvas(targetCanvas->CanvasToScreen(point));
    return image.AnchoredPositionAt(point);
}

REGISTER_COMPONENT(UI_BurstController);

}  // namespace D_Framework
