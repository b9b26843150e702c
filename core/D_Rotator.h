// D_Rotator: spins its object continuously, at a fixed rate or at one drawn from a range (a
// grabbed animal tumbling in the beam). Rates are Euler degrees per second, scaled by
// rotationSpeed and the frame time.
#pragma once

#include "core/random/RandomVector3Data.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace D_Framework {

class D_Rotator final : public platform::Component {
public:
    float rotationSpeed = 1;
    bool rotateBetweenValues = false;  // draw the rate from rotationVectorData
    RandomVector3Data rotationVectorData;
    platform::Vec3 rotationVector{0};  // the fixed rate
    bool rotateDirectly = false;       // add to the Euler angles instead of turning about the local axes
    bool isRotating = true;

    // The rate in use, chosen in the creation step.
    platform::Vec3 rotationValue{0};

    template <class V>
    static void Fields(V& v, D_Rotator& c) {
        v("rotationSpeed", c.rotationSpeed);
        v("rotateBetweenValues", c.rotateBetweenValues);
        v("rotationVectorData", c.rotationVectorData);
        v("rotationVector", c.rotationVector);
        v("rotateDirectly", c.rotateDirectly);
        v("isRotating", c.isRotating);
    }

    // Gives the rate range a new seed from the global random source and chooses the rate again,
    // so that copies of one template stop spinning in step.
    void UpdateSeed();
    // Starts or stops the rotation; resetRotation puts the object back to the identity rotation.
    void ToggleRotation(bool value, bool resetRotation);

protected:
    void Awake() override { ChooseRotationValue(); }
    void Update() override;

private:
    void ChooseRotationValue();
};

}  // namespace D_Framework
