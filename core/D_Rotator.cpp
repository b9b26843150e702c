#include "core/D_Rotator.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <cstdint>
#include <limits>

namespace D_Framework {

void D_Rotator::UpdateSeed() {
    // A fresh generator, not only a new seed: one that has drawn already would keep its old
    // series, and every copy of a template would go on spinning the same way.
    rotationVectorData.RestartWithSeed(platform::Random::Range(0, std::numeric_limits<std::int32_t>::max()));
    ChooseRotationValue();
}

void D_Rotator::ToggleRotation(bool value, bool resetRotation) {
    isRotating = value;
    if (resetRotation) GetTransform().SetLocalRotation(platform::IDENTITY_ROTATION);
}

void D_Rotator::Update() {
    if (!isRotating) return;
    const platform::Vec3 step = rotationValue * rotationSpeed * GetTime().deltaTime;
    platform::Transform& transform = GetTransform();
    if (rotateDirectly)
        transform.SetLocalEulerAngles(transform.LocalEulerAngles() + step);
    else
        transform.SetLocalRotation(transform.LocalRotation() * platform::QuatFromEuler(step));
}

void D_Rotator::ChooseRotationValue() {
    rotationValue = rotateBetweenValues ? rotationVectorData.GetRandomValue() : rotationVector;
}

REGISTER_COMPONENT(D_Rotator);

}  // namespace D_Framework
