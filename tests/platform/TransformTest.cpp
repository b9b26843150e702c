/*
 * Checks a scene object's Transform: how local and world position, rotation and scale turn into
 * each other through a chain of parents, and what a change of parent does to them. The tests make
 * small hierarchies with Make, change one node and compare what another node reads. Most expected
 * values are worked out by hand; the test of kept world values multiplies them up from the local
 * ones instead. Rotations are given as Euler angles in degrees, and a yaw of 90 turns +z toward
 * +x, which the expected positions rely on.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <functional>

using platform::Transform;
using platform::Vec3;

namespace {

// Compares one component at a time. Angles go through it as plain numbers too, so 360 does not
// pass for 0.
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

    // The point lies (0, 0, -4) from the parent in the world. That is 4 along the parent's own +x,
    // and its scale of 2 halves it to 2.
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});  // the parent's +x faces world -z
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValues) {
    Transform& parent = Make("parent");
    parent.SetPosition({0, 0, 20});
    parent.SetEulerAngles({0, 180, 0});
    Transform& kept = Make("kept");
    kept.SetPosition({1, 2, 3});
    // With true the world values stay and the local ones are worked out anew; with false, as for
    // `moved` below, the local ones stay and the world ones follow.
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 2, 3});
    ExpectNear(kept.EulerAngles(), {0, 0, 0});

    Transform& moved = Make("moved");
    moved.SetPosition({1, 2, 3});
    moved.SetParent(&parent, false);
    ExpectNear(moved.LocalPosition(), {1, 2, 3});
    // The half turn makes (1, 2, 3) into (-1, 2, -3), and the parent's z of 20 brings that to (-1,
    // 2, 17).
    ExpectNear(moved.Position(), {-1, 2, 17});

    moved.SetParent(nullptr, true);
    ExpectNear(moved.Position(), {-1, 2, 17});
    // Only `kept` is left: `moved` must be gone from the parent's own list as well.
    EXPECT_EQ(parent.ChildCount(), 1u);
}

// World values are kept between reads: every kind of change above a transform must reach it,
// however deep it sits and whether or not it was read since.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    struct Case {
        const char* change;
        std::function<void(Transform& top, Transform& middle, Transform& other)> apply;
    };
    const Case cases[] = {
        {"top moves", [](Transform& top, Transform&, Transform&) { top.SetPosition({4, 5, 6}); }},
        {"top turns", [](Transform& top, Transform&, Transform&) { top.SetEulerAngles({0, 30, 0}); }},
        {"top grows", [](Transform& top, Transform&, Transform&) { top.SetLocalScale({3, 1, 2}); }},
        {"middle moves", [](Transform&, Transform& middle, Transform&) { middle.SetLocalPosition({0, 2, 0}); }},
        {"middle goes under another",
         [](Transform&, Transform& middle, Transform& other) { middle.SetParent(&other, false); }},
        {"middle becomes a root", [](Transform&, Transform& middle, Transform&) { middle.SetParent(nullptr, false); }},
    };
    // Each case builds its own four objects in the same scene. The names repeat, which does no
    // harm because nothing here looks an object up by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Transform& top = Make("top");
        top.SetPosition({1, 0, 0});
        Transform& middle = Make("middle", &top);
        middle.SetLocalPosition({0, 0, 1});
        middle.SetEulerAngles({0, 90, 0});
        Transform& leaf = Make("leaf", &middle);
        leaf.SetLocalPosition({0, 0, 2});
        Transform& other = Make("other");
        other.SetPosition({-5, 0, 0});
        // Both place and scale differ from those of `top`, so a stale value shows. Under `other`
        // the leaf goes from (3, 0, 1) to (-1, 0, 2).
        other.SetLocalScale({2, 2, 2});
        (void)leaf.Position();  // read, so that what it keeps is up to date before the change
        (void)middle.Rotation();

        c.apply(top, middle, other);
        // The expected values come from local values alone, which no parent affects, so a stale
        // world value cannot slip into both sides of the comparison.
        platform::Mat4 expected = leaf.LocalMatrix();
        platform::Quat rotation = leaf.LocalRotation();
        Vec3 scale = leaf.LocalScale();
        for (const Transform* node = leaf.Parent(); node; node = node->Parent()) {
            expected = node->LocalMatrix() * expected;
            rotation = node->LocalRotation() * rotation;
            // Scales multiply component by component, without regard to rotation. When the top
            // grows to (3, 1, 2), x is 3, although the leaf's x axis, turned toward world z, is
            // stretched by 2 in the matrix.
            scale = node->LocalScale() * scale;
        }
        // Column 3 of the matrix holds the translation.
        ExpectNear(leaf.Position(), Vec3{expected[3]});
        ExpectNear(leaf.TransformPoint({1, 0, 0}), Vec3{expected * platform::Vec4{1, 0, 0, 1}});
        ExpectNear(leaf.Forward(), rotation * Vec3{0, 0, 1});
        ExpectNear(leaf.LossyScale(), scale);
    }
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    // Accepting this would close a loop, and a walk up the parents like the one in the test above
    // would never end.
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
        // One transform serves all the cases, as each call replaces the whole rotation.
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
    // The way to the target is (3, 4, 0), of length 5, hence (0.6, 0.8, 0).
    t.LookAt({4, 5, 1});
    ExpectNear(t.Forward(), {0.6f, 0.8f, 0});
}

}  // namespace
