// Saucer: marks the saucer's root. The level areas reach the beam through it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class SaucerRay;

class Saucer final : public platform::Component {
public:
    // The beam found among the saucer's descendants on creation; null without one.
    SaucerRay* Ray() const;

protected:
    void Awake() override;

private:
    platform::Ref<SaucerRay> saucerRay;
};

}  // namespace game
