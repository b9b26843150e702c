// The shipped animal models, one template per kind of grabbable object: what the grab and the
// roaming rely on is there in each (a solid collider on the root, a rotator child holding the
// model, an animator answering the triggers the game sets), and its walk moves the model.
#include "support/EngineTest.h"
#include "support/GameStats.h"

#include "core/D_Rotator.h"
#include "game/CollisionLayersFile.h"
#include "platform/animation/Animator.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "world/GrabbableObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::Transform;

namespace {

// GoogleTest builds a fresh fixture for each animal name, so one kind's clips, stats or log
// entries can't reach the test of the next.
class AnimalTemplateTest : public EngineTest, public testing::WithParamInterface<const char*> {
protected:
    // Stats and collision layers are set up before a test instantiates its animal, because a
    // GrabbableObject subscribes to the stats' value changes.
    AnimalTemplateTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
        AddGameStats(scene());
        game::UseCollisionLayers(*library, engine->Physics());  // on which the animals' colliders lie
    }
    // This body runs before the library member is destroyed, so the shutdown happens while the
    // loaded assets still exist.
    ~AnimalTemplateTest() override { ShutDown(); }

    std::unique_ptr<platform::AssetLibrary> library;
};

// Local poses of every node below the root, depth first.
std::vector<platform::Mat4> PoseBelow(const Transform& root) {
    std::vector<platform::Mat4> poses;
    // A std::function rather than auto, because the lambda calls itself by name through the
    // reference capture. Each node is pushed before its children, so two calls on an unchanged
    // hierarchy give matrices in the same order and can be compared as whole vectors.
    const std::function<void(const Transform&)> walk = [&](const Transform& node) {
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            const Transform& child = *node.GetChild(i);
            // Scale is left out, so a clip that only scales nodes would not count as movement. The
            // root's own pose is not in the list either: moving the whole animal changes nothing
            // here.
            poses.push_back(glm::translate(platform::Mat4{1}, child.LocalPosition()) *
                            glm::mat4_cast(child.LocalRotation()));
            walk(child);
        }
    };
    walk(root);
    return poses;
}

TEST_P(AnimalTemplateTest, HasTheColliderRotatorAnimatorAndGrabTheGameUses) {
    const std::string file = std::string("templates/animals/") + GetParam() + ".json";
    const auto animal = library->Get<platform::SceneTemplate>(file);
    ASSERT_TRUE(animal) << file << " is missing";
    // Capturing starts before the template is instantiated, so errors logged while the components
    // are created count in the check at the end as well as those of the two clips.
    const platform::LogCapture log;
    platform::GameObject& root = animal->Instantiate(scene(), platform::Vec3{0});

    const auto* collider = root.GetComponent<platform::Collider>();
    ASSERT_TRUE(collider) << "the beam meets the animal through its own collider";
    EXPECT_FALSE(collider->isTrigger);

    const auto* rotator = root.GetComponentInChildren<D_Framework::D_Rotator>();
    ASSERT_TRUE(rotator);
    EXPECT_NE(&rotator->GetGameObject(), &root) << "the rotator spins the model, not the animal that is lifted";
    EXPECT_FALSE(rotator->isRotating) << "it spins only during a lift";
    EXPECT_TRUE(rotator->GetGameObject().GetComponentInChildren<platform::MeshRenderer>()) << "and holds the model";

    auto* animator = root.GetComponentInChildren<platform::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->HasTrigger("Walk"));
    EXPECT_TRUE(animator->HasTrigger("Idle A"));

    const auto* grabbable = root.GetComponent<game::GrabbableObject>();
    ASSERT_TRUE(grabbable) << "the beam can take it";
    EXPECT_EQ(grabbable->animator.Get(), animator) << "it stops walking when it is lifted";
    EXPECT_LT(grabbable->progressBarOffset.y, 0) << "its bar stands below it, clear of the saucer over it";

    // Taken before the trigger, as the pose to differ from. A single node that has moved or turned
    // is enough to make the vectors unequal.
    const auto rest = PoseBelow(root.GetTransform());
    animator->SetTrigger("Walk");
    RunFrames(10);
    EXPECT_NE(PoseBelow(root.GetTransform()), rest) << "the walk moves the model";
    animator->SetTrigger("Idle A");
    RunFrames(10);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
}

// The name serves twice: it picks the file, so hen loads templates/animals/hen.json, and it is the
// suffix of the test's name. A new kind must therefore use only characters GoogleTest accepts in
// test names.
INSTANTIATE_TEST_SUITE_P(Kinds, AnimalTemplateTest,
                         testing::Values("hen", "sheep", "cow", "donkey", "stickman", "cat", "dog", "zebra",
                                         "dinosaur"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
