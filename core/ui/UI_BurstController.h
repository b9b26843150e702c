// UI_BurstController: bursts a set of pooled canvas images around a point, a coin shower say.
// Each image of an entry appears at a random place in the entry's origin area, flies toward the
// centre of the entry's target and vanishes after its own random delay, at most
// transitionTime + transitionTimeOffset seconds after the burst, when OnAllImagesReached is
// called. The timers run on the routine host and nothing cancels them: a second burst of an entry
// while one runs places the same images again while the first burst's timers still hide them.
//
// Scenes drive it through scene actions (Burst); the game's own code does not call it. The
// developer command PreviewBurst bursts the scene's first burst controller at its previewIndex.
#pragma once

#include "core/pools/PoolingObjectBase.h"
#include "core/random/RandomFloatData.h"
#include "platform/core/Callback.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace D_Framework {

class UI_BurstEntity;

// One kind of burst: the images to pool (each carries a UI_BurstEntity) and where they go.
struct UI_BurstObjectPoolItem : PoolingObjectBase::ObjectPoolItemBase {
    platform::Ref<platform::RectTransform> target;        // what the images head for
    platform::Ref<platform::RectTransform> originBounds;  // the area the images appear in
    platform::Ref<platform::Canvas> targetCanvas;         // the canvas of target
    float transitionTime = 1;                             // seconds, the mean life of an image
    float transitionTimeOffset = 0;                       // seconds, how far a life may stray from it

    template <class V>
    static void Fields(V& v, UI_BurstObjectPoolItem& c) {
        ObjectPoolItemBase::Fields(v, c);
        v("target", c.target);
        v("originBounds", c.originBounds);
        v("targetCanvas", c.targetCanvas);
        v("transitionTime", c.transitionTime);
        v("transitionTimeOffset", c.transitionTimeOffset);
    }
};

class UI_BurstController final : public PoolingObjectBase {
public:
    RandomFloatData randomData;  // places and lives are drawn from it
    std::vector<UI_BurstObjectPoolItem> itemsToPool;
    platform::Event<> OnAllImagesReached;
    std::int32_t previewIndex = 0;

    template <class V>
    static void Fields(V& v, UI_BurstController& c) {
        v("randomData", c.randomData);
        v("itemsToPool", c.itemsToPool);
        v("previewIndex", c.previewIndex);
    }
    template <class O>
    static void Operations(O& o) {
        o("Burst", &UI_BurstController::Burst);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Bursts every pooled image of entry `burstEntityIndex`, in use already or not.
    void Burst(std::int32_t burstEntityIndex);

protected:
    // Entry i of itemsToPool becomes pool i, its images children of this controller's object.
    void InitializePool() override;

private:
    void PreviewBurst() { Burst(previewIndex); }
    // A random point of the entry's origin area, in the anchored positions of its images.
    platform::Vec3 GetImagePosition(const UI_BurstObjectPoolItem& burstObjectPoolItem);
    // The centre of the entry's target, as an anchored position of the image: measured on the
    // target's canvas and carried over the screen when the image lies on another one.
    platform::Vec2 TargetPoint(const UI_BurstObjectPoolItem& item, const platform::RectTransform& image) const;

    static const bool commandsRegistered;
};

}  // namespace D_Framework
