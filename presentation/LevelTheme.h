// LevelTheme: the colours a level is seen in (spring, summer, autumn, ...): a FarmTheme data
// asset names the sky, the sun and the ground's colours, and the LevelTheme on a level's root
// puts them on the scene when the level starts: the main camera's sky (and so the fog), the
// scene's Light, the level's own ground and the field around the levels. The level before keeps
// the sun and sky it had no longer; the next level brings its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

#include <string>

namespace game {

class FarmTheme final : public platform::DataAsset {
public:
    platform::ColorRGBA skyTopColor{0.38f, 0.66f, 0.95f, 1};
    platform::ColorRGBA skyHorizonColor{0.8f, 0.92f, 1, 1};
    platform::ColorRGBA sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 0.75f;
    platform::ColorRGBA ambientColor{0.58f, 0.62f, 0.7f, 1};
    platform::ColorRGBA groundColor{0.42f, 0.72f, 0.32f, 1};
    platform::ColorRGBA fieldColor{0.37f, 0.64f, 0.3f, 1};

    template <class V>
    static void Fields(V& v, FarmTheme& c) {
        v("skyTopColor", c.skyTopColor);
        v("skyHorizonColor", c.skyHorizonColor);
        v("sunColor", c.sunColor);
        v("sunIntensity", c.sunIntensity);
        v("ambientColor", c.ambientColor);
        v("groundColor", c.groundColor);
        v("fieldColor", c.fieldColor);
    }
    void CheckData(platform::DataIssues& issues) const;
};

class LevelTheme final : public platform::Component {
public:
    platform::AssetRef<FarmTheme> theme;
    platform::Ref<platform::Renderer> ground;  // the level's own ground
    std::string field = "Field";               // the name of the scene's object around the levels

    template <class V>
    static void Fields(V& v, LevelTheme& c) {
        v("theme", c.theme);
        v("ground", c.ground);
        v("field", c.field);
    }
    void CheckData(platform::DataIssues& issues) const;

    void Apply() const;

protected:
    void Start() override { Apply(); }
};

}  // namespace game
