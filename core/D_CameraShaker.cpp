#include "core/D_CameraShaker.h"

#include "core/MB_Utilities.h"
#include "core/Yield_Utilities.h"
#include "core/random/Math_Utilities.h"
#include "platform/core/DeveloperCommands.h"
#include "platform/core/PerlinNoise.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace D_Framework {
namespace {

constexpr platform::Vec3 RIGHT{1, 0, 0};
constexpr platform::Vec3 UP{0, 1, 0};
constexpr platform::Vec3 FORWARD{0, 0, 1};
// The three axes start this far apart in the noise, so they do not shake in step.
constexpr platform::Vec3 NOISE_START{0, 20, 40};
constexpr float MIN_AXIS_LENGTH = 0.00001f;

void WithSceneShaker(void (*action)(D_CameraShaker&)) {
    const platform::Scene* scene = platform::Scene::Current();
    if (!scene) return;
    if (D_CameraShaker* shaker = scene->FindComponent<D_CameraShaker>()) action(*shaker);
}

}  // namespace

const bool D_CameraShaker::commandsRegistered =
    (platform::DeveloperCommands::Register("Shake", [] { WithSceneShaker([](D_CameraShaker& s) { s.Shake(); }); }),
     platform::DeveloperCommands::Register("ShakeForTest",
                                           [] { WithSceneShaker([](D_CameraShaker& s) { s.ShakeForTest(); }); }),
     true);

void D_CameraShaker::CheckData(platform::DataIssues& issues) const {
    if (!targetCamera) issues.Error("targetCamera", "no camera given");
}

void D_CameraShaker::AddShake(float magnitude) {
    trauma = std::clamp(trauma + magnitude, 0.0f, 1.0f);
    if (!isShaking) shakeRoutine = StartCoroutine(ShakeRoutine());
}

void D_CameraShaker::AddClampShake(float magnitude, float max) {
    if (trauma >= max) return;
    AddShake(std::min(magnitude, max - trauma));
}

void D_CameraShaker::AddLimitedShake(float magnitude) {
    if (magnitude > trauma) AddShake(magnitude - trauma);
}

void D_CameraShaker::SetShake(float magnitude) {
    trauma = 0;
    AddShake(std::clamp(magnitude, 0.0f, 1.0f));
}

void D_CameraShaker::ShakeFor(float magnitude, float duration) {
    const float restored = initialMagnitudeReduction;
    magnitudeReduction = 0;
    AddShake(magnitude);
    // On the host, so the rate comes back even if this shaker stops running routines meanwhile.
    MB_Utilities::Execute(duration, [self = platform::Ref<D_CameraShaker>(this), restored] {
        if (self) self->magnitudeReduction = restored;
    });
}

void D_CameraShaker::Awake() {
    initialMagnitudeReduction = magnitudeReduction;
    rng = D_Rng(seed);
}

// FIX: only while a shake runs. At rest this step would go on turning the camera: nothing puts
// it back, and even a zero turn moves it a little through the Euler angles each frame.
void D_CameraShaker::Update() {
    if (!isShaking) return;
    AdvanceNoise();
    Shake_Tick(FORWARD);
}

// Deactivating the object stops the shake routine; the camera must not be left turned, nor the
// shaker believe it still shakes.
void D_CameraShaker::OnDisable() {
    if (!isShaking) return;
    StopCoroutine(shakeRoutine);
    EndShake();
}

platform::Routine D_CameraShaker::ShakeRoutine() {
    restRotation = targetCamera ? targetCamera->LocalRotation() : platform::IDENTITY_ROTATION;
    noiseOffset = NOISE_START;
    isShaking = true;
    for (;;) {
        if (trauma <= 0) {
            EndShake();
            co_return;
        }
        if (targetCamera) targetCamera->SetLocalRotation(restRotation);
        Shake_Tick(RIGHT);
        Shake_Tick(UP);
        Shake_Tick(FORWARD);
        AdvanceNoise();
        trauma -= magnitudeReduction * GetTime().fixedDeltaTime;
        co_await Yield_Utilities::PhysicsStep();
    }
}

// FIX: the drain overshoots below 0 by up to one step; the trauma is left at 0 so that the next
// request starts from nothing.
void D_CameraShaker::EndShake() {
    isShaking = false;
    trauma = 0;
    if (targetCamera) targetCamera->SetLocalRotation(restRotation);
}

void D_CameraShaker::Shake_Tick(platform::Vec3 axis) {
    if (!targetCamera) return;
    // For a unit axis: that axis's noise coordinate and largest angle.
    const float noiseCoordinates = glm::length(axis * noiseOffset);
    const float direction = EvaluateDirection(shakeMethod, noiseCoordinates);
    const float length = glm::length(axis);
    const platform::Vec3 unitAxis = length > MIN_AXIS_LENGTH ? axis / length : platform::Vec3{0};
    const float maxAngle = glm::length(axis * maxShake);
    const platform::Vec3 euler = targetCamera->LocalEulerAngles();
    targetCamera->SetLocalEulerAngles(euler + direction * unitAxis * maxAngle * EvaluateShake(shakeReductionType));
}

float D_CameraShaker::EvaluateDirection(ShakeMethod _shakeMethod, float noiseCoordinates) {
    switch (_shakeMethod) {
        case ShakeMethod::Noise: {
            const float noise = platform::PerlinNoise(noiseCoordinates, noiseCoordinates);
            return Math_Utilities::Remap(noise, 0.0f, 1.0f, -1.0f, 1.0f);
        }
        case ShakeMethod::Random:
            return rng.RollRandomFloatMinusOneToOne();
    }
    return 0;
}

float D_CameraShaker::EvaluateShake(ShakeReductionType _shakeRelationType) const {
    switch (_shakeRelationType) {
        case ShakeReductionType::Linear:
            return trauma;
        case ShakeReductionType::Quadratic:
            return trauma * trauma;
        case ShakeReductionType::Cubic:
            return trauma * trauma * trauma;
    }
    return 0;
}

REGISTER_COMPONENT(D_CameraShaker);

}  // namespace D_Framework
