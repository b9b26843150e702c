// D_CameraShaker: shakes a camera by turning its local rotation, with a trauma model. Shake
// requests raise a trauma value in 0..1 that drains at a fixed rate per second; while it is above
// zero, every physics step puts the camera back at its rest rotation and turns it about each axis
// by a direction in -1..1 (smooth noise, or random) times that axis's largest angle times a power
// of the trauma. Between physics steps, every frame adds a further turn about the forward axis.
// When the trauma has drained, the camera is back at its rest rotation and stays there.
//
// Nothing in the game shakes the camera itself: the requests are there for callers and scene
// actions. The developer commands Shake and ShakeForTest try them on the scene's shaker.
#pragma once

#include "core/random/D_Rng.h"
#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

#include <array>
#include <cstdint>

namespace D_Framework {

// Where the direction of each turn comes from.
enum class ShakeMethod : std::int32_t { Noise = 0, Random = 1 };
// The power of the trauma that scales the turn: 1, 2 or 3.
enum class ShakeReductionType : std::int32_t { Linear = 0, Quadratic = 1, Cubic = 2 };

}  // namespace D_Framework

namespace platform {
template <>
inline constexpr auto EnumNames<D_Framework::ShakeMethod> = std::array{"Noise", "Random"};
template <>
inline constexpr auto EnumNames<D_Framework::ShakeReductionType> = std::array{"Linear", "Quadratic", "Cubic"};
}  // namespace platform

namespace D_Framework {

class D_CameraShaker final : public platform::Component {
public:
    platform::Ref<platform::Transform> targetCamera;  // whose local rotation is shaken
    platform::Vec3 maxShake{15, 15, 15};              // largest turn about x, y and z, degrees
    std::int32_t seed = 0;                            // of the generator the Random method draws from
    ShakeMethod shakeMethod = ShakeMethod::Noise;
    ShakeReductionType shakeReductionType = ShakeReductionType::Quadratic;
    float magnitudeReduction = 0.5f;  // trauma drained per second
    float noiseSpeed = 0.2f;          // advance of each noise coordinate per frame and per shake step
    float m_testShakeAmount = 0.2f;
    float m_testShakeDuration = 1;  // seconds

    template <class V>
    static void Fields(V& v, D_CameraShaker& c) {
        v("targetCamera", c.targetCamera);
        v("maxShake", c.maxShake);
        v("seed", c.seed);
        v("shakeMethod", c.shakeMethod);
        v("shakeReductionType", c.shakeReductionType);
        v("magnitudeReduction", c.magnitudeReduction);
        v("noiseSpeed", c.noiseSpeed);
        v("m_testShakeAmount", c.m_testShakeAmount);
        v("m_testShakeDuration", c.m_testShakeDuration);
    }
    template <class O>
    static void Operations(O& o) {
        o("AddShake", &D_CameraShaker::AddShake);
        o("AddClampShake", &D_CameraShaker::AddClampShake);
        o("AddLimitedShake", &D_CameraShaker::AddLimitedShake);
        o("SetShake", &D_CameraShaker::SetShake);
        o("ShakeFor", &D_CameraShaker::ShakeFor);
    }
    void CheckData(platform::DataIssues& issues) const;

    // Raises the trauma by magnitude (a negative one lowers it), kept within 0..1, and starts
    // shaking unless a shake runs already.
    void AddShake(float magnitude);
    // Raises the trauma by magnitude but not above max; nothing when it is at max already.
    void AddClampShake(float magnitude, float max);
    // Raises the trauma to magnitude; nothing when it is that high already.
    void AddLimitedShake(float magnitude);
    // Starts over from magnitude (kept within 0..1).
    void SetShake(float magnitude);
    // Adds magnitude and holds the trauma for duration seconds; then it drains at the rate this
    // shaker was created with, whatever the rate was before.
    void ShakeFor(float magnitude, float duration);

    bool IsShaking() const { return isShaking; }
    float Trauma() const { return trauma; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    platform::Routine ShakeRoutine();
    // Puts the camera back at rest and leaves the trauma at 0.
    void EndShake();
    // Turns the camera about the axis by this step's share of the shake.
    void Shake_Tick(platform::Vec3 axis);
    float EvaluateDirection(ShakeMethod _shakeMethod, float noiseCoordinates);
    float EvaluateShake(ShakeReductionType _shakeRelationType) const;
    void AdvanceNoise() { noiseOffset += platform::Vec3{noiseSpeed}; }

    // Developer operations, reached through the commands of the same names.
    void Shake() { AddShake(m_testShakeAmount); }
    void ShakeForTest() { ShakeFor(m_testShakeAmount, m_testShakeDuration); }
    static const bool commandsRegistered;

    bool isShaking = false;
    float trauma = 0;
    float initialMagnitudeReduction = 0;
    platform::Vec3 noiseOffset{0};  // noise coordinates, one per axis
    D_Rng rng{0};
    platform::Quat restRotation = platform::IDENTITY_ROTATION;  // the camera's, when the shake began
    platform::RoutineHandle shakeRoutine;
};

}  // namespace D_Framework
