// SaucerBeamGlow: the light of the beam's cone. It shines at its idle colour and brightens toward
// its charging colour while a grab under the beam charges (the beam holds a place for it), so the
// player sees the beam working before the animal rises; it eases back once no grab charges.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace game {

class SaucerRay;

class SaucerBeamGlow final : public platform::Component {
public:
    platform::Ref<SaucerRay> ray;
    std::vector<platform::Ref<platform::Renderer>> renderers;  // their first material glows
    platform::ColorRGBA idleColor{0.6f, 1, 0.75f, 0.25f};
    platform::ColorRGBA chargingColor{0.8f, 1, 0.85f, 0.5f};
    float fadeDuration = 0.2f;  // seconds from one colour to the other

    template <class V>
    static void Fields(V& v, SaucerBeamGlow& c) {
        v("ray", c.ray);
        v("renderers", c.renderers);
        v("idleColor", c.idleColor);
        v("chargingColor", c.chargingColor);
        v("fadeDuration", c.fadeDuration);
    }
    void CheckData(platform::DataIssues& issues) const;

    // 0 at the idle colour, 1 at the charging colour.
    float Brightness() const { return brightness; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply();

    float brightness = 0;
};

}  // namespace game
