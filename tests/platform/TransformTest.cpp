/*
 * Checks the transform hierarchy against vectors worked out by hand: how local values combine with
 * a parent's into world values, what a change of parent preserves, and which angle and direction
 * conventions hold. Objects come from the fixture's Make, and ExpectNear compares the resulting
 * vectors. Angles are in degrees, and with no rotation forward is +z.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using platform::Transform;
using platform::Vec3;

namespace {

// Compares plain numbers, so angles do not wrap: 359.99 fails against 0 although both mean nearly
// the same turn.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public EngineTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return scene().CreateObject(name, parent).GetTransform();
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});  // one unit forward of a parent that faces +x, scaled by 2

    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.EulerAngles(), {0, 90, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // The world offset (0, 0, -4) lies along the parent's +x; dividing by its scale of 2 gives
    // local x = 2.
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});  // the parent's +x faces world -z
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValues) {
    Transform& parent = Make("parent");
    parent.SetPosition({0, 0, 20});
    parent.SetEulerAngles({0, 180, 0});
    Transform& kept = Make("kept");
    kept.SetPosition({1, 2, 3});
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 2, 3});
    ExpectNear(kept.EulerAngles(), {0, 0, 0});

    Transform& moved = Make("moved");
    moved.SetPosition({1, 2, 3});
    // With false the local numbers stay and the world values change: the half turn makes (1, 2, 3)
    // into (-1, 2, -3), and the parent's z of 20 gives (-1, 2, 17).
    moved.SetParent(&parent, false);
    ExpectNear(moved.LocalPosition(), {1, 2, 3});
    ExpectNear(moved.Position(), {-1, 2, 17});

    moved.SetParent(nullptr, true);
    ExpectNear(moved.Position(), {-1, 2, 17});
    EXPECT_EQ(parent.ChildCount(), 1u);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    // Accepting this would close a cycle, root under child under root, so both links must stay as
    // they were.
    root.SetParent(&child);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &root);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 set;
        Vec3 read;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 10}, {30, 45, 10}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, 720, 0}, {0, 0, 0}},
    };
    Transform& t = Make("t");
    for (const Case& c : cases) {
        t.SetEulerAngles(c.set);
        ExpectNear(t.EulerAngles(), c.read, 1e-3f);
    }
}

TEST_F(TransformTest, YawTurnsForwardFromPlusZTowardPlusX) {
    Transform& t = Make("t");
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make("t");
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.EulerAngles(), {0, 180, 0});
    // The offset (3, 4, 0) has length 5, hence the unit vector (0.6, 0.8, 0).
    t.LookAt({4, 5, 1});
    ExpectNear(t.Forward(), {0.6f, 0.8f, 0});
}

}  // namespace
