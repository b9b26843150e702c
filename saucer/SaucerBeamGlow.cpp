/*
 * Fades all the renderers together through one brightness value, which Update moves toward 1 while
 * the beam has preliminary objects and toward 0 otherwise.
 */
#include "saucer/SaucerBeamGlow.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "saucer/SaucerRay.h"

#include <algorithm>

namespace game {

void SaucerBeamGlow::CheckData(platform::DataIssues& issues) const {
    if (!ray) issues.Error("ray", "no beam given");
    if (renderers.empty()) issues.Error("renderers", "no renderer to glow");
    for (const auto& renderer : renderers)
        if (!renderer) issues.Error("renderers", "a renderer is missing");
    if (!(fadeDuration > 0)) issues.Error("fadeDuration", "must be more than 0 seconds");
}

// Sets the idle colour before the first Update, as brightness starts at 0.
void SaucerBeamGlow::Start() { Apply(); }

void SaucerBeamGlow::Update() {
    const bool charging = ray && ray->PreliminaryObjectCount() > 0;
    // With a fadeDuration of 0.2, a frame of 0.02 seconds moves brightness by 0.1, so a full fade
    // takes ten such frames. A reversal continues from the current brightness.
    const float step = GetScene().GetTime().deltaTime / fadeDuration;
    brightness = std::clamp(brightness + (charging ? step : -step), 0.0f, 1.0f);
    Apply();
}

void SaucerBeamGlow::Apply() {
    // At brightness 0.5, a channel going from 0.6 to 0.8 becomes 0.7.
    const auto mix = [this](float idle, float charging) { return idle + (charging - idle) * brightness; };
    const platform::ColorRGBA color{mix(idleColor.r, chargingColor.r), mix(idleColor.g, chargingColor.g),
                                    mix(idleColor.b, chargingColor.b), mix(idleColor.a, chargingColor.a)};
    for (const auto& renderer : renderers)
        if (renderer) renderer->GetMaterial().color = color;
}

REGISTER_COMPONENT(SaucerBeamGlow);

}  // namespace game
