// The names scene data gives to what is drawn: a name the renderer does not know is a data error
// at its field, listing the names it does know.
#include "support/EngineTest.h"

#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <functional>
#include <string>

using platform::DataIssues;
using platform::DataReport;
using platform::GameObject;

namespace {

// One row of the table below. Rows are aggregate-initialised, so values must follow the order of
// the fields here.
struct NameCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // characters googletest accepts there.
    const char* name;
    std::function<void(GameObject&, DataIssues&)> check;  // sets a name and checks the component
    // Last part of the expected error path; not read when reason is empty.
    const char* field;
    const char* reason;  // the start of the reason; empty: no error expected
};

// Each row runs on its own fixture object, with the row supplied through GetParam().
class RenderDataTest : public EngineTest, public testing::WithParamInterface<NameCase> {};

TEST_P(RenderDataTest, UnknownNamesAreReportedAtTheirField) {
    const NameCase& c = GetParam();
    DataReport report;
    // The third argument is the path of the component being checked. Errors are expected one level
    // below it, so field "sprite" must come out as /root/components/0/sprite.
    DataIssues issues(report, "levels/farm_1.json", "/root/components/0");
    c.check(scene().CreateObject("object"), issues);
    // Return before the checks below, because a row that expects no error has no first error to
    // look at.
    if (*c.reason == '\0') {
        EXPECT_TRUE(report.Ok()) << report.ToString();
        return;
    }
    // An ASSERT, since the next lines index the first error and must not run on an empty list.
    // Exactly one error also means that everything a row leaves at its default has to pass the
    // check.
    ASSERT_EQ(report.Errors().size(), 1u) << report.ToString();
    EXPECT_EQ(report.Errors()[0].path, std::string("/root/components/0/") + c.field);
    // rfind with position 0 can match only at the very start, so this is a prefix test: the reason
    // may go on after the expected text, for instance with a list of known names.
    EXPECT_EQ(report.Errors()[0].reason.rfind(c.reason, 0), 0u) << report.Errors()[0].reason;
}

// The empty first argument leaves the tests without an instantiation prefix. The lambda at the end
// names each test after its row instead of its index.
INSTANTIATE_TEST_SUITE_P(, RenderDataTest,
                         testing::Values(NameCase{"KnownNamesPass",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      // Three components report into the same issues
                                                      // object, so a single complaint from any of them
                                                      // fails the row.
                                                      auto& mesh = o.AddComponent<platform::MeshRenderer>();
                                                      mesh.GetMaterial().shader = "Unlit";
                                                      mesh.GetMaterial().texture = "Checker";
                                                      mesh.CheckData(issues);
                                                      auto& image = o.AddComponent<platform::Image>();
                                                      image.sprite = "Coin";
                                                      image.CheckData(issues);
                                                      auto& label = o.AddComponent<platform::TextLabel>();
                                                      label.font = "DejaVuSans";
                                                      label.CheckData(issues);
                                                  },
                                                  "", ""},
                                         NameCase{"Shader",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      auto& mesh = o.AddComponent<platform::MeshRenderer>();
                                                      // The expected text spells out the known shaders in
                                                      // order. Reordering them or inserting one before
                                                      // 'FillRing' breaks this row, while a name appended
                                                      // after it still matches the prefix.
                                                      mesh.GetMaterial().shader = "Toon";
                                                      mesh.CheckData(issues);
                                                  },
                                                  "materials",
                                                  "unknown shader 'Toon'; known: 'Lit', 'Unlit', 'FillRing'"},
                                         NameCase{"Texture",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      // A sprite renderer reports a bad material under
                                                      // "materials", just as the mesh renderer does in the
                                                      // row above.
                                                      auto& sprite = o.AddComponent<platform::SpriteRenderer>();
                                                      sprite.GetMaterial().texture = "grass";  // names are exact
                                                      sprite.CheckData(issues);
                                                  },
                                                  "materials", "unknown texture 'grass'"},
                                         NameCase{"WorldSprite",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      auto& sprite = o.AddComponent<platform::SpriteRenderer>();
                                                      // Here the component's own sprite field is wrong,
                                                      // not its material, so the error belongs at
                                                      // "sprite".
                                                      sprite.sprite = "Blob";
                                                      sprite.CheckData(issues);
                                                  },
                                                  "sprite", "unknown sprite 'Blob'"},
                                         NameCase{"ImageSprite",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      auto& image = o.AddComponent<platform::Image>();
                                                      // Same field name as the row above but on the UI
                                                      // component, whose CheckData call is tested
                                                      // separately.
                                                      image.sprite = "UISprite";
                                                      image.CheckData(issues);
                                                  },
                                                  "sprite", "unknown sprite 'UISprite'"},
                                         NameCase{"Font",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      auto& label = o.AddComponent<platform::TextLabel>();
                                                      label.font = "Arial";
                                                      label.CheckData(issues);
                                                  },
                                                  "font", "unknown font 'Arial'; known: 'Comfortaa-Bold', 'DejaVuSans'"},
                                         NameCase{"FontSize",
                                                  [](GameObject& o, DataIssues& issues) {
                                                      auto& label = o.AddComponent<platform::TextLabel>();
                                                      // Zero is the boundary: the size must be strictly
                                                      // above it. The font stays at its default, which has
                                                      // to be a known one for the error count to remain 1.
                                                      label.fontSize = 0;
                                                      label.CheckData(issues);
                                                  },
                                                  "fontSize", "expected a size above 0"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

class LightChoiceTest : public EngineTest {};

// A disabled sun, or one on an inactive object, gives way to the next one that shines.
TEST_F(LightChoiceTest, TheFirstEnabledLightOnAnActiveObjectLightsTheScene) {
    // Returns a reference so that each call below can switch its light or its object off in the
    // same statement.
    auto addLight = [&](const char* name, platform::ColorRGBA color) -> platform::Light& {
        platform::Light& light = scene().CreateObject(name).AddComponent<platform::Light>();
        light.color = color;
        // At intensity 1 the expected value equals the plain colour, whether or not intensity is
        // multiplied in.
        light.intensity = 1;
        return light;
    };
    // Creation order matters: both lights that must be passed over come before the shining one.
    // Each has its own primary colour, so a wrong result tells which was picked: red means the
    // component's enabled state was ignored, green the object's active state.
    addLight("disabled", {1, 0, 0, 1}).SetEnabled(false);
    addLight("inactive", {0, 1, 0, 1}).GetGameObject().SetActive(false);
    addLight("shining", {0, 0, 1, 1});
    // The result is compared as three components, so the alpha given above plays no part.
    EXPECT_EQ(platform::Light::Of(scene()).color, platform::Vec3(0, 0, 1));
}

}  // namespace
