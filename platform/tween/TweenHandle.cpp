/*
 * Passes the calls on a handle on to the TweenManager that made it. Plain settings go through Find
 * and are written straight into the tween's record, while re-aiming, killing and sequence building
 * are left to the manager, which applies its own rules. Without a manager or a live tween the
 * setters change nothing but still return the handle, so a chain of calls goes on working.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace platform {

detail::Tween* TweenHandle::Find() const { return manager_ ? manager_->Find(*this) : nullptr; }

bool TweenHandle::IsActive() const { return Find() != nullptr; }

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (detail::Tween* tween = Find()) tween->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count) const {
    // Any negative count becomes -1 and 0 becomes 1, so `loops` is either -1 or at least 1.
    if (detail::Tween* tween = Find()) tween->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (detail::Tween* tween = Find()) tween->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle TweenHandle::SetLink(const Object& object) const {
    if (detail::Tween* tween = Find()) tween->link = object.Handle();
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (detail::Tween* tween = Find()) tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
    if (detail::Tween* tween = Find()) tween->onKill = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (detail::Tween* tween = Find()) tween->onUpdate = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::ChangeValues(float start, float end) const {
    // Unused components are 0. The last argument says how many are meant, and the manager ignores
    // the call when that does not suit the tween's kind.
    if (manager_) manager_->ChangeValues(*this, Vec4{start, 0, 0, 0}, Vec4{end, 0, 0, 0}, 1);
    return *this;
}

TweenHandle TweenHandle::ChangeValues(Vec2 start, Vec2 end) const {
    if (manager_) manager_->ChangeValues(*this, Vec4{start, 0, 0}, Vec4{end, 0, 0}, 2);
    return *this;
}

TweenHandle TweenHandle::ChangeValues(Vec3 start, Vec3 end) const {
    if (manager_) manager_->ChangeValues(*this, Vec4{start, 0}, Vec4{end, 0}, 3);
    return *this;
}

TweenHandle TweenHandle::ChangeValues(Quat start, Quat end) const {
    if (manager_) {
        // The slerp in TweenManager::Apply expects unit quaternions. They travel as x, y, z, w,
        // the order its ToQuat reads.
        const Quat a = glm::normalize(start);
        const Quat b = glm::normalize(end);
        manager_->ChangeValues(*this, Vec4{a.x, a.y, a.z, a.w}, Vec4{b.x, b.y, b.z, b.w}, 4);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (manager_) manager_->Kill(*this, complete);
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    if (manager_) manager_->Place(*this, tween, false);
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    if (manager_) manager_->Place(*this, tween, true);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (manager_) manager_->AddInterval(*this, seconds);
    return *this;
}

}  // namespace platform
