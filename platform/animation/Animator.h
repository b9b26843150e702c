// Animator: the animation controller of a model. Game code sets a trigger by name
// (SetTrigger("Walk")); the animator's data says which clip each trigger plays. The playing clip
// is evaluated once a frame from the scene clock, after the frame's updates, tweens and routines,
// so a trigger set anywhere in a frame shows in that frame's picture. Whenever a clip stops (another
// one starts, the animator is disabled) what it moved goes back to its rest pose, the pose it had
// when the animator was created. A clip owns only the properties its tracks name: a part whose
// height a clip bobs may be turned by someone else.
//
// A trigger names a clip of the same animator and the entry trigger names a trigger; anything else
// is a data error at load. Components that set triggers check in their own data check that the
// animator they are given answers them (HasTrigger), so a missing name is found at load as well,
// not at the moment it is set.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Animator final : public Component {
public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorTrigger> triggers;
    std::string entryTrigger;  // set on creation unless a trigger was set before; empty: rest

    template <class V>
    static void Fields(V& v, Animator& c) {
        v("clips", c.clips);
        v("triggers", c.triggers);
        v("entryTrigger", c.entryTrigger);
    }
    void CheckData(DataIssues& issues) const;

    // Starts the trigger's clip from its beginning. Setting a trigger whose clip is playing already
    // changes nothing, so it may be set every frame. A name the data does not define logs an error
    // and leaves the animation as it is.
    void SetTrigger(std::string_view name);
    bool HasTrigger(std::string_view name) const;
    // The name of the playing clip; empty while none plays.
    std::string_view PlayingClip() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Part {
        Ref<Transform> target;
        Vec3 restPosition;
        Quat restRotation;
    };

    const AnimatorTrigger* FindTrigger(std::string_view name) const;
    std::int32_t FindClip(std::string_view name) const;  // -1: none of that name
    const AnimationClip* Playing() const;
    Part* FindPart(const Transform& target);
    // The part's record, made with its present pose as the rest pose when it is new (a track
    // added in the developer panel while the game runs).
    Part& PartOf(Transform& target);
    // Only what the clip animates goes back: the rest of the part's pose belongs to others (a
    // shake turning a model whose height a clip bobs).
    static void Restore(const Part& part, AnimatedProperty property, Transform& target);
    void RestorePartsOf(const AnimationClip& clip);

    std::vector<Part> parts_;
    std::int32_t playing_ = -1;
    double clipStartTime_ = 0;
};

}  // namespace platform
