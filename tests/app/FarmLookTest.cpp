// The shipped farm as the player sees it: what its draw list holds (the props, the beam's cone,
// the shadows), the grab bar of an animal under the saucer in the clear, and the camera kept on
// the level along a long flight beside every fence.
#include "support/ShippedGame.h"

#include "app/GameData.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CameraBoundsController.h"
#include "presentation/GrabProgressBar.h"
#include "presentation/LevelTheme.h"
#include "saucer/SaucerBeamGlow.h"
#include "world/GrabbableObject.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr int FIRST_FARM = 2;

// The first farm, with the beam reaching down: a finger has touched the screen without steering.
class FarmLookTest : public testing::Test {
protected:
    FarmLookTest() {
        platform::Scene& scene = game.GetEngine().GetScene();
        saucer = &scene.FindObject("Saucer")->GetTransform();
        const auto touch = ShippedGame::Script("0 press 270 800\n0.3 release\n");
        game.Play(40, &touch);
    }
    platform::Scene& Scene() { return game.GetEngine().GetScene(); }
    platform::Transform& LevelRoot() { return game::LevelController::Instance()->CurrentLevel()->GetTransform(); }
    platform::DrawList Draw() {
        platform::DrawList list;
        game.GetEngine().BuildDrawList(list);
        return list;
    }

    ShippedGame game{platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE,
                     [](platform::Engine& engine) { game::StoreLevelIndex(engine, FIRST_FARM); }};
    platform::Transform* saucer = nullptr;
};

// The components of the kind on the active objects from `node` down.
template <class T>
std::vector<T*> Below(const platform::Transform& node) {
    std::vector<T*> found;
    const platform::GameObject& object = node.GetGameObject();
    if (!object.ActiveInHierarchy()) return found;
    for (const auto& component : object.Components())
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const auto more = Below<T>(*node.GetChild(i));
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

// The child of that name, or null.
platform::Transform* Child(const platform::Transform& node, std::string_view name) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (node.GetChild(i)->GetGameObject().Name() == name) return node.GetChild(i);
    return nullptr;
}

// A mesh renderer's unit box as the draw list places it.
platform::Mat4 ModelOf(const platform::MeshRenderer& mesh) {
    return mesh.GetTransform().LocalToWorldMatrix() * glm::translate(platform::Mat4{1}, mesh.center) *
           glm::scale(platform::Mat4{1}, mesh.size);
}

bool Holds(const platform::DrawList& list, const platform::MeshRenderer& mesh) {
    const platform::Mat4 model = ModelOf(mesh);
    return std::any_of(list.meshes.begin(), list.meshes.end(),
                       [&](const platform::MeshItem& item) { return item.model == model; });
}

TEST_F(FarmLookTest, TheDrawListHoldsThePropsTheBeamsConeAndTheShadows) {
    const platform::DrawList list = Draw();
    const platform::Transform* dressing = Child(LevelRoot(), "Dressing");
    ASSERT_NE(dressing, nullptr) << "the farm is dressed";
    int props = 0, casters = 0;
    for (std::size_t i = 0; i < dressing->ChildCount(); ++i) {
        const platform::GameObject& prop = dressing->GetChild(i)->GetGameObject();
        for (const auto* mesh : Below<platform::MeshRenderer>(prop.GetTransform())) {
            EXPECT_TRUE(Holds(list, *mesh)) << prop.Name();
            ++props;
            casters += mesh->castShadow;
        }
    }
    EXPECT_GT(props, 50);
    EXPECT_GT(casters, 20) << "the props stand on their shadows";

    const auto* cone = Scene().FindObject("BeamVisual")->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(cone, nullptr);
    const auto drawn = std::find_if(list.meshes.begin(), list.meshes.end(),
                                    [&](const platform::MeshItem& item) { return item.model == ModelOf(*cone); });
    ASSERT_NE(drawn, list.meshes.end()) << "the beam's cone is drawn once the beam reaches down";
    EXPECT_EQ(drawn->shape, platform::MeshShape::Cone);
    EXPECT_TRUE(drawn->SeeThrough()) << "what the beam lifts shows through it";

    const auto shadows = std::count_if(list.sprites.begin(), list.sprites.end(), [](const platform::SpriteItem& s) {
        return s.shape == platform::SpriteShape::Shadow;
    });
    EXPECT_GE(shadows, casters) << "every prop that casts one, and the animals and the saucer too";
}

// Where a world box lands on the screen: the pixel rectangle around its eight corners.
struct ScreenBox {
    Vec2 min{std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest()};

    void Add(const platform::Camera& camera, const platform::MeshRenderer& mesh) {
        const platform::Mat4 model = ModelOf(mesh);
        for (int corner = 0; corner < 8; ++corner) {
            const platform::Vec4 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f,
                                       1};
            const Vec3 screen = camera.WorldToScreenPoint(Vec3{model * local});
            min = glm::min(min, Vec2{screen});
            max = glm::max(max, Vec2{screen});
        }
    }
    bool Overlaps(const platform::Rect& rect) const {
        return rect.x < max.x && rect.x + rect.width > min.x && rect.y < max.y && rect.y + rect.height > min.y;
    }
};

TEST_F(FarmLookTest, TheGrabBarOfAnAnimalUnderTheSaucerIsNotCoveredByIt) {
    // The nearest animal the first beam can take, with the saucer held right over it.
    game::GrabbableObject* animal = nullptr;
    for (auto* candidate : Below<game::GrabbableObject>(LevelRoot()))
        if (candidate->beamLevelGrabThreshold == 0 && (!animal || glm::length(candidate->GetTransform().Position() -
                                                                              saucer->Position()) <
                                                                      glm::length(animal->GetTransform().Position() -
                                                                                  saucer->Position())))
            animal = candidate;
    ASSERT_NE(animal, nullptr);
    auto* body = saucer->GetComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    game::GrabProgressBar* bar = nullptr;
    for (int frame = 0; frame < 120 && !bar; ++frame) {
        const Vec3 under = animal->GetTransform().Position();
        body->MovePosition({under.x, saucer->Position().y, under.z});
        game.Play(1);
        for (auto* candidate : Below<game::GrabProgressBar>(Scene().FindObject("HUD")->GetTransform()))
            if (candidate->FollowTarget() == &animal->GetTransform()) bar = candidate;
    }
    ASSERT_NE(bar, nullptr) << "the grab charges and borrows a bar";
    ASSERT_EQ(animal->Phase(), game::GrabPhase::Charging);
    game.Play(5);  // the bar shows itself
    const auto* glow = Scene().FindObject("BeamVisual")->GetComponent<game::SaucerBeamGlow>();
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->Brightness(), 0) << "the beam brightens while the grab charges";

    const platform::Camera* camera = platform::Camera::Main(Scene());
    ScreenBox covered;
    // Its solid parts: the beam's light and the dome's glow are see-through.
    for (const auto* mesh : Below<platform::MeshRenderer>(*saucer))
        if (mesh->Enabled() && !mesh->materials.empty() && mesh->materials[0].color.a >= 1) covered.Add(*camera, *mesh);
    const platform::Rect rect = bar->GetComponent<platform::RectTransform>()->ScreenRect();
    EXPECT_GT(rect.width, 0) << "the bar shows";
    EXPECT_FALSE(covered.Overlaps(rect)) << "bar " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height
                                         << "; saucer " << covered.min.x << "," << covered.min.y << " to "
                                         << covered.max.x << "," << covered.max.y;
    // And in the draw order: the canvases come after the world, the bar among them.
    const platform::DrawList list = Draw();
    EXPECT_TRUE(std::any_of(list.canvas.begin(), list.canvas.end(), [&](const platform::CanvasItem& item) {
        return item.rectSize == bar->GetComponent<platform::RectTransform>()->LocalRect().Size();
    }));
}

TEST_F(FarmLookTest, TheCameraStaysOnTheLevelAlongALongFlightBesideEveryFence) {
    // Out to the east fence, then along it, the far fence, the west fence and the near one.
    const auto flight = ShippedGame::Script(
        "0 press 270 800\n0.1 move 420 800\n3 move 270 650\n7 move 120 800\n11 move 270 950\n"
        "15 move 420 800\n19 release\n");
    const game::GroundRect level = *game::CameraBoundsController::CurrentLevelRect();
    const auto* bounds = Scene().FindObject("CameraRig")->GetComponent<game::CameraBoundsController>();
    ASSERT_NE(bounds, nullptr);
    const platform::Camera* camera = platform::Camera::Main(Scene());
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    Vec2 reached{0};
    const std::atomic<bool> stop{false};
    platform::RunHooks hooks;
    hooks.beforeEachFrame = [&] {
        const Vec3 at = saucer->Position() - LevelRoot().Position();
        reached = glm::max(reached, glm::abs(Vec2{at.x, at.z}));
        for (const Vec2 screen : {Vec2{0, height}, Vec2{width, height}, Vec2{0, height / 2}, Vec2{width, height / 2}}) {
            const auto ground = game::CameraBoundsController::GroundPoint(*camera, screen);
            EXPECT_TRUE(ground && level.Contains(*ground, bounds->margin + 0.01f)) << screen.x << "," << screen.y;
        }
        const auto far = game::CameraBoundsController::GroundPoint(*camera, {width / 2, 0});
        EXPECT_TRUE(far && far->y <= level.max.y + bounds->farMargin + 0.01f);
        return !testing::Test::HasFailure();
    };
    platform::RunHeadless(game.GetEngine(), 60 * 20, stop, hooks, &flight);
    EXPECT_GT(reached.x, 8.0f) << "the flight reached the side fences";
    EXPECT_GT(reached.y, 7.0f) << "and the near and far ones";
}

}  // namespace

namespace {

TEST(FarmThemeTest, EachFarmPutsItsOwnSkySunAndGroundOnTheScene) {
    std::vector<platform::ColorRGBA> skies;
    for (const int level : {FIRST_FARM, FIRST_FARM + 1, FIRST_FARM + 2}) {
        SCOPED_TRACE(level);
        ShippedGame game{platform::Random::DEFAULT_SEED, game::MAIN_SCENE_FILE,
                         [level](platform::Engine& engine) { game::StoreLevelIndex(engine, level); }};
        game.Play(2);
        const auto* theme = game::LevelController::Instance()->CurrentLevel()->GetComponent<game::LevelTheme>();
        ASSERT_NE(theme, nullptr);
        const platform::DrawList list = [&] {
            platform::DrawList drawn;
            game.GetEngine().BuildDrawList(drawn);
            return drawn;
        }();
        EXPECT_EQ(list.skyTop, theme->theme->skyTopColor);
        EXPECT_EQ(list.light.color, Vec3(theme->theme->sunColor.r, theme->theme->sunColor.g,
                                         theme->theme->sunColor.b) * theme->theme->sunIntensity);
        EXPECT_EQ(theme->ground->GetMaterial().color, theme->theme->groundColor);
        skies.push_back(list.skyTop);
    }
    EXPECT_NE(skies[0], skies[1]);
    EXPECT_NE(skies[1], skies[2]);
    EXPECT_NE(skies[0], skies[2]) << "three farms, three themes";
}

}  // namespace
