/*
 * Turns the scene's first usable light, or the default values when there is none, into the plain
 * data the shading reads. Both ways go through SettingsOf, so they are normalized and scaled
 * alike.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void Light::CheckData(DataIssues& issues) const {
    // Written as a negation so that NaN, for which each comparison is false, is reported too.
    if (!(intensity >= 0)) issues.Error("intensity", "expected an intensity of 0 or more");
}

namespace {
DrawLight SettingsOf(Vec3 forward, ColorRGBA color, float intensity, ColorRGBA ambient) {
    // Intensity scales the light's colour but not the ambient one; both alphas are dropped.
    return {glm::normalize(forward), Vec3{color.r, color.g, color.b} * intensity,
            Vec3{ambient.r, ambient.g, ambient.b}};
}
}  // namespace

DrawLight Light::GetSettings() const {
    return SettingsOf(GetTransform().Forward(), color, intensity, ambientColor);
}

DrawLight Light::Of(const Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
        if (const Light* light = object->GetComponent<Light>(); light && light->Enabled()) return light->GetSettings();
    }
    // The default angles turn the +z axis, the forward direction used here.
    return SettingsOf(QuatFromEuler(DEFAULT_EULER_ANGLES) * Vec3{0, 0, 1}, DEFAULT_COLOR, DEFAULT_INTENSITY,
                      DEFAULT_AMBIENT);
}

REGISTER_COMPONENT(Light);

}  // namespace platform
