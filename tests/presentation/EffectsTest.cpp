/*
 * Covers three presentation effects: a scrolling texture offset, a seeded rotator and the medium
 * vibration. Scrolling is tested on boards built by hand, its data check through a table of
 * parameters, and copies of one template show that material and rotation belong to each copy. For
 * vibration a recording backend takes the device's place, so the calls can be read back after they
 * pass through the engine.
 */
#include "support/EngineTest.h"

#include "core/D_Rotator.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/render/Renderer.h"
#include "presentation/TextureOffsetter.h"
#include "presentation/VibrationController.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using D_Framework::D_Rotator;
using game::TextureOffsetter;
using game::VibrationController;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

class TextureOffsetterTest : public EngineTest {
protected:
    // A board with two materials whose second one scrolls, set up as scene data would.
    TextureOffsetter& MakeOffsetter(Vec2 offsetDelta) {
        GameObject& board = scene().CreateObject("Board");
        // The board stays inactive until the fields are filled in; activating it first would start
        // the offsetter without a renderer.
        board.SetActive(false);
        renderer = &board.AddComponent<MeshRenderer>();
        renderer->materials.resize(2);
        auto& offsetter = board.AddComponent<TextureOffsetter>();
        offsetter.targetRenderer = renderer;
        // The second material is the target, so a component that ignored the index would move the
        // first and be noticed.
        offsetter.targetMaterialIndex = 1;
        offsetter.offsetDelta = offsetDelta;
        board.SetActive(true);
        return offsetter;
    }

    MeshRenderer* renderer = nullptr;
};

TEST_F(TextureOffsetterTest, AddsTheStepEveryFrameWhateverTheFrameTime) {
    MakeOffsetter({0.01f, -0.02f});
    // The frame times differ up to fifteenfold, yet four frames give 4 * 0.01 = 0.04: the step is
    // not scaled by time.
    for (float frameTime : {1.0f / 60, 0.1f, 0.25f, 1.0f / 60}) engine->RunFrame(frameTime);
    ExpectNear(renderer->materials[1].mainTextureOffset, {0.04f, -0.08f}, "four frames, four steps");
    ExpectNear(renderer->materials[0].mainTextureOffset, {0, 0}, "the other material stays");
}

TEST_F(TextureOffsetterTest, AGoneRendererIsLeftAlone) {
    TextureOffsetter& offsetter = MakeOffsetter({0.01f, 0});
    GameObject& rendererHolder = scene().CreateObject("Other");
    // Points the offsetter at a renderer on another object, so that the renderer can be destroyed
    // while the offsetter lives on.
    offsetter.targetRenderer = &rendererHolder.AddComponent<MeshRenderer>();
    scene().Destroy(rendererHolder);
    RunFrames(3);  // the destruction lands at the end of the first frame
    // The reference turns false by itself once its object is gone; the test does not clear it.
    EXPECT_FALSE(offsetter.targetRenderer);
}

struct MaterialCheckCase {
    std::string name;
    bool hasRenderer;
    int materialCount;
    // Signed, so that a negative index from the data can be put to the check.
    int targetMaterialIndex;
    std::string expected;  // the report, empty when the data is fine
};
// Found by GoogleTest through the argument's namespace, so a failing case is printed by its name.
void PrintTo(const MaterialCheckCase& c, std::ostream* out) { *out << c.name; }

class TextureOffsetterCheckTest : public EngineTest, public testing::WithParamInterface<MaterialCheckCase> {};

TEST_P(TextureOffsetterCheckTest, NamesARendererAndOneOfItsMaterials) {
    const MaterialCheckCase& c = GetParam();
    GameObject& board = scene().CreateObject("Board");
    auto& renderer = board.AddComponent<MeshRenderer>();
    renderer.materials.resize(static_cast<std::size_t>(c.materialCount));
    auto& offsetter = board.AddComponent<TextureOffsetter>();
    // Without this assignment the reference stays empty, which is the NoRenderer case.
    if (c.hasRenderer) offsetter.targetRenderer = &renderer;
    offsetter.targetMaterialIndex = c.targetMaterialIndex;

    platform::DataReport report;
    platform::DataIssues issues{report, "sign.json", "/root/components/1"};
    offsetter.CheckData(issues);
    // Each problem in the report ends with a line break. The whole text is compared, so an
    // additional problem would fail the case as well.
    const std::string expected = c.expected.empty() ? "" : c.expected + "\n";
    EXPECT_EQ(report.ToString(), expected);
}

// Valid indices run from 0 to the count minus 1, so 2 fails with two materials. Index 0 is
// accepted even when the list is empty. The last argument turns the case names into test names,
// which must therefore be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Data, TextureOffsetterCheckTest,
    testing::Values(
        MaterialCheckCase{"LastMaterial", true, 2, 1, ""},
        MaterialCheckCase{"DefaultMaterialOfAnEmptyList", true, 0, 0, ""},
        MaterialCheckCase{"NoRenderer", false, 2, 0, "sign.json: /root/components/1/targetRenderer: no renderer given"},
        MaterialCheckCase{"NegativeIndex", true, 2, -1,
                          "sign.json: /root/components/1/targetMaterialIndex: -1 is not one of the renderer's 2 "
                          "materials"},
        MaterialCheckCase{"PastTheList", true, 2, 2,
                          "sign.json: /root/components/1/targetMaterialIndex: 2 is not one of the renderer's 2 "
                          "materials"}),
    [](const testing::TestParamInfo<MaterialCheckCase>& info) { return info.param.name; });

// Copies of one template, as a level makes its animals.
class EffectsTemplateTest : public EngineTest {
protected:
    EffectsTemplateTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/tests/presentation/effects_data", report);
        // Checks the templates before a test copies them, so faulty test data is reported here and
        // not as a failed effect.
        library->CheckTemplates(scene(), report);
        EXPECT_TRUE(report.Ok()) << report.ToString();
    }
    GameObject& Copy(Vec3 position) {
        return library->Get<platform::SceneTemplate>("tumbling_sign.json")->Instantiate(scene(), position);
    }

    std::unique_ptr<platform::AssetLibrary> library;
};

TEST_F(EffectsTemplateTest, EachCopyScrollsItsOwnMaterialAndSpinsApartOnceReseeded) {
    GameObject& first = Copy({0, 0, 0});
    GameObject& second = Copy({5, 0, 0});
    // The scrolling board is the first child of the sign; the rotator sits on the sign itself.
    auto board = [](GameObject& sign) -> MeshRenderer& {
        return *sign.GetTransform().GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
    };
    // With the second offsetter off, a change in the second copy's offset could come only from a
    // material shared with the first.
    board(second).GetComponent<TextureOffsetter>()->SetEnabled(false);
    RunFrames(2);
    // Both copies begin at (0.5, 0). Two frames moved the first by (0.02, -0.04), while the second
    // must still stand at the start.
    ExpectNear(board(first).materials[1].mainTextureOffset, {0.52f, -0.04f}, "the first copy scrolls its own");
    ExpectNear(board(second).materials[1].mainTextureOffset, {0.5f, 0}, "and not the second copy's");

    D_Rotator& a = *first.GetComponent<D_Rotator>();
    D_Rotator& b = *second.GetComponent<D_Rotator>();
    EXPECT_EQ(a.rotationValue, b.rotationValue) << "one seed in the template: the copies spin alike";
    EXPECT_TRUE(a.rotationValue.y >= 30 && a.rotationValue.y <= 120) << a.rotationValue.y;
    // The copies are reseeded one right after the other and must still come apart, with the new
    // values inside the same range of 30 to 120.
    a.UpdateSeed();
    b.UpdateSeed();
    EXPECT_NE(a.rotationValue, b.rotationValue);
    for (const D_Rotator* rotator : {&a, &b})
        EXPECT_TRUE(rotator->rotationValue.y >= 30 && rotator->rotationValue.y <= 120) << rotator->rotationValue.y;
}

// Stands in for a device and remembers what it was asked for.
class RecordingHaptics final : public platform::HapticsBackend {
public:
    // Keeps a reference to the caller's list: the engine takes ownership of the backend, and the
    // test reads the list afterwards. The list must exist whenever a pulse arrives.
    explicit RecordingHaptics(std::vector<bool>& fallbacks) : fallbacks_(fallbacks) {}
    void ImpactMedium(bool vibrationFallback) override { fallbacks_.push_back(vibrationFallback); }

private:
    std::vector<bool>& fallbacks_;
};

class VibrationControllerTest : public EngineTest {};

TEST_F(VibrationControllerTest, VibrateMediumAsksForOneImpactWithoutTheVibrationFallback) {
    std::vector<bool> fallbacks;
    engine->GetHaptics().SetBackend(std::make_unique<RecordingHaptics>(fallbacks));
    // No frame is run, so both pulses have to reach the backend within the calls themselves.
    VibrationController::Instance()->VibrateMedium();
    VibrationController::Instance()->VibrateMedium();
    EXPECT_EQ(engine->GetHaptics().PulseCount(), 2);
    // One entry per call, and false in each: the backend is told not to fall back on plain
    // vibration.
    EXPECT_EQ(fallbacks, (std::vector<bool>{false, false}));
}

}  // namespace
