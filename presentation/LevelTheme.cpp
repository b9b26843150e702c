/*
 * Checks a level's theme data and copies its colours onto the scene. Whatever the scene lacks is
 * skipped, so a level without a light or camera still gets the rest.
 */
#include "presentation/LevelTheme.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace game {

void FarmTheme::CheckData(platform::DataIssues& issues) const {
    // The negated test also reports NaN, which a plain "below 0" test would let pass.
    if (!(sunIntensity >= 0)) issues.Error("sunIntensity", "must be 0 or more");
}

void LevelTheme::CheckData(platform::DataIssues& issues) const {
    if (!theme) issues.Error("theme", "no theme given");
    if (!ground) issues.Error("ground", "no ground renderer given");
}

void LevelTheme::Apply() const {
    if (!theme) return;
    platform::Scene& scene = GetScene();
    if (platform::Camera* camera = platform::Camera::Main(scene)) {
        camera->skyTopColor = theme->skyTopColor;
        camera->skyHorizonColor = theme->skyHorizonColor;
    }
    if (auto* sun = scene.FindComponent<platform::Light>()) {
        sun->color = theme->sunColor;
        sun->intensity = theme->sunIntensity;
        sun->ambientColor = theme->ambientColor;
    }
    if (ground) ground->GetMaterial().color = theme->groundColor;
    // The field is found by name at each call; with no such object, or no MeshRenderer on it, its
    // colour stays as it was.
    if (const platform::GameObject* object = scene.FindObject(field))
        if (auto* renderer = object->GetComponent<platform::MeshRenderer>())
            renderer->GetMaterial().color = theme->fieldColor;
}

REGISTER_ASSET(FarmTheme);
REGISTER_COMPONENT(LevelTheme);

}  // namespace game
