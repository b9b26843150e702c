/*
 * Exercises the helpers of Utilities, from plain calls on transforms, numbers and containers to
 * ones that need a running engine. The fixtures build a small scene first, then each test calls
 * the helper and compares object addresses, positions or callback results. Tests that depend on
 * input or physics have to run frames between changing something and looking at the outcome, since
 * both take effect as the engine advances.
 */
#include "support/EngineTest.h"

#include "core/Utilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using D_Framework::NotImplementedError;
using D_Framework::Utilities;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

namespace {

// Root
// ├── A
// │   └── A1
// │       └── Target   (deep)
// ├── Target           (direct)
// └── C
class UtilitiesTest : public EngineTest {
protected:
    Transform& Add(const char* name, Transform* parent) { return scene().CreateObject(name, parent).GetTransform(); }

    // These references are initialised in the order of declaration, and each one uses its parent,
    // so a parent has to be declared before its children. The order also sets the order of
    // siblings under Root: A, Target, C.
    Transform& root = Add("Root", nullptr);
    Transform& a = Add("A", &root);
    Transform& a1 = Add("A1", &a);
    Transform& deepTarget = Add("Target", &a1);
    Transform& directTarget = Add("Target", &root);
    Transform& c = Add("C", &root);
};

TEST_F(UtilitiesTest, RecursiveFindChildSearchesDepthFirst) {
    struct Case {
        const char* name;
        Transform* expected;
    };
    // "Target" occurs twice, and the deep one wins because the whole branch of A is searched
    // before the next child of Root. The null cases show that the starting transform itself does
    // not count and that the name must match in full and in case.
    for (const Case& search : {Case{"Target", &deepTarget}, Case{"A1", &a1}, Case{"C", &c}, Case{"target", nullptr},
                               Case{"Root", nullptr}, Case{"Targe", nullptr}}) {
        EXPECT_EQ(Utilities::RecursiveFindChild(root, search.name), search.expected) << search.name;
    }
    EXPECT_EQ(Utilities::RecursiveFindChild(a, "Target"), &deepTarget);
}

TEST_F(UtilitiesTest, GetChildrenListsOnlyTheDirectChildrenInOrder) {
    EXPECT_EQ(Utilities::GetChildren(root), (std::vector<Transform*>{&a, &directTarget, &c}));
    EXPECT_TRUE(Utilities::GetChildren(deepTarget).empty());
}

// Generators stuck at their lowest or highest output: the ends of the unit interval.
template <std::uint64_t VALUE>
struct StuckGenerator {
    using result_type = std::uint64_t;
    // The range spans all 64 bits, so 0 and the highest value are the true extremes that
    // NextDouble has to scale.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return VALUE; }
};
using Lowest = StuckGenerator<0>;
using Highest = StuckGenerator<std::numeric_limits<std::uint64_t>::max()>;

TEST(NextDoubleTest, StaysInItsRangeWhicheverWayRoundTheBoundsAre) {
    // The fixed seed makes the thousand draws the same on each run, so a failure can be repeated.
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(Utilities::NextDouble(rng, 5, 5), 5.0);
        const double ascending = Utilities::NextDouble(rng, 0, 10);
        EXPECT_TRUE(ascending >= 0 && ascending < 10) << ascending;
        // The first bound can be drawn and the second cannot, whichever is larger: bounds 2 and 1
        // give values above 1 and up to 2.
        const double descending = Utilities::NextDouble(rng, 2, 1);
        EXPECT_TRUE(descending > 1 && descending <= 2) << descending;
    }

    Lowest lowest;
    EXPECT_EQ(Utilities::NextDouble(lowest, 0, 10), 0.0);
    EXPECT_EQ(Utilities::NextDouble(lowest, 2, 1), 2.0);
    Highest highest;
    // The highest output is 2^64 - 1, which a double cannot hold and rounds up to 2^64. Dividing
    // that by 2^64 would give exactly 1 and let the excluded bound through.
    EXPECT_LT(Utilities::NextDouble(highest, 0, 1), 1.0) << "the unit draw must stay below 1";
    EXPECT_GT(Utilities::NextDouble(highest, 2, 1), 1.0);
}

TEST(WithApplyTest, TheActionSeesTheObjectItselfAndApplyHandsItBack) {
    std::vector<int> list{1};
    std::vector<int>* seen = nullptr;
    Utilities::With(list, [&](std::vector<int>& l) { seen = &l; });
    EXPECT_EQ(seen, &list);

    std::vector<int>& applied = Utilities::Apply(list, [](std::vector<int>& l) { l.push_back(2); });
    EXPECT_EQ(&applied, &list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    // A temporary is accepted as well, and its changed contents are taken into a value that
    // outlives it.
    const std::vector<int> made = Utilities::Apply(std::vector<int>{3}, [](std::vector<int>& l) { l.push_back(4); });
    EXPECT_EQ(made, (std::vector<int>{3, 4}));
}

TEST(TodoTest, AlwaysRaisesNotImplemented) {
    EXPECT_THROW(Utilities::TODO(), NotImplementedError);
    try {
        Utilities::TODO("pointer rays need the physics engine");
    } catch (const NotImplementedError& error) {
        EXPECT_STREQ(error.what(), "pointer rays need the physics engine");
    }
}

// Looking straight down from 20 units up: a solid box on layer "High" above one on "Low", a
// trigger in front of both, and a box off to the side on "Side".
class PointerRayTest : public EngineTest {
protected:
    // The camera member is already created when this body runs, so it can be placed here. The
    // order of the layer names gives the bits used by the masks below: "Low" is bit 1 and "Empty",
    // which no box uses, is bit 4.
    PointerRayTest() {
        engine->Physics().SetLayers(platform::LayerMatrix({"Default", "Low", "Side", "High", "Empty"}));
        camera.GetTransform().SetPosition({0, 20, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        Box("Trigger", {0, 15, 0}, "Low", true);
        Box("Near", {0, 10, 0}, "High");
        Box("Far", {0, 0, 0}, "Low");
        Box("Side", {4, 0, 0}, "Side");
    }
    void Box(const char* name, Vec3 position, const char* layer, bool trigger = false) {
        platform::GameObject& object = scene().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.size = {2, 2, 2};
        box.layer = layer;
        box.isTrigger = trigger;
    }
    // The names of the hit objects the helper calls back with, the pointer over `aim`.
    std::vector<std::string> CastAt(Vec3 aim, platform::LayerMask mask) {
        // The aim is a point in the world; the camera turns it into the screen position the
        // pointer must have for its ray to go there. The move is only queued, so a frame has to
        // run before the cast.
        const Vec3 screen = camera.WorldToScreenPoint(aim);
        engine->GetInput().QueueMove(Vec2{screen.x, screen.y});
        RunFrames(1);
        // Every callback is recorded, so a helper that reported a second hit, or called back
        // without one, would fail the comparison.
        std::vector<std::string> hits;
        Utilities::CastRayAtMousePosition(
            [&](const platform::RaycastHit& hit) { hits.push_back(hit.collider->GetGameObject().Name()); }, mask);
        return hits;
    }

    platform::Camera& camera = scene().CreateObject("Camera").AddComponent<platform::Camera>();
};

TEST_F(PointerRayTest, CallsBackWithTheFirstHitOnTheMaskedLayers) {
    using platform::LayerBit;
    struct Case {
        const char* name;
        Vec3 aim;
        platform::LayerMask mask;
        std::vector<std::string> expected;
    };
    // The first two cases aim at the same spot and differ only in the mask: with all layers the
    // ray stops at Near, at height 10, and with bit 1 it reaches Far, at height 0.
    const Case cases[] = {
        {"every layer: the nearest solid body, past the trigger", {0, 0, 0}, platform::ALL_LAYERS, {"Near"}},
        {"the mask passes over the nearer body", {0, 0, 0}, LayerBit(1), {"Far"}},
        {"the pointer aims the ray", {4, 0, 0}, platform::ALL_LAYERS, {"Side"}},
        {"no collider on the masked layers", {0, 0, 0}, LayerBit(4), {}},
        {"nothing under the pointer", {-8, 0, 0}, platform::ALL_LAYERS, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CastAt(c.aim, c.mask), c.expected) << c.name;

    camera.SetEnabled(false);
    EXPECT_EQ(CastAt({0, 0, 0}, platform::ALL_LAYERS), std::vector<std::string>{}) << "no main camera";
}

class ForcesTest : public EngineTest {};

// DisableForces changes two things, and the test separates them. It first shows that the body
// stays put, then undoes the kinematic part by hand to see that gravity is off as well, and
// finally lets EnableForces bring the fall back.
TEST_F(ForcesTest, DisableHoldsAFallingBodyWhereItIsAndEnableLetsItFallAgain) {
    platform::GameObject& crate = scene().CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 10, 0});
    crate.AddComponent<platform::BoxCollider>();
    auto& body = crate.AddComponent<platform::RigidBody>();
    RunFrames(30);
    const float fallen = crate.GetTransform().Position().y;
    ASSERT_LT(fallen, 10.0f);

    Utilities::DisableForces(body);
    RunFrames(30);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, fallen) << "kinematic: it stays put";
    body.isKinematic = false;
    // The speed is cleared so that movement left over from the first fall cannot be mistaken for
    // gravity.
    body.SetVelocity({0, 0, 0});
    RunFrames(30);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, fallen) << "and gravity is off too";

    Utilities::EnableForces(body);
    RunFrames(30);
    EXPECT_LT(crate.GetTransform().Position().y, fallen);
}

}  // namespace
