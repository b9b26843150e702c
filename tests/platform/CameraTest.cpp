/*
 * Checks the camera's mapping between world and screen in both directions, the choice of the main
 * camera, and the reaction to a new screen size. Expected pixels assume the test engine's 540 by
 * 960 screen, with depth along the view direction as the third coordinate. The round trip starts
 * from a world point, projects it, and compares the ray, the inverse mapping and the drawing
 * matrices against that one result.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <string>

using platform::Camera;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public EngineTest {
protected:
    Camera& MakeCamera(const char* name) { return scene().CreateObject(name).AddComponent<Camera>(); }
};

// Straight ahead is the screen's centre, up is toward the top (y falls), and half the field of
// view off the axis is the screen's edge.
TEST_F(CameraTest, ProjectsWithTheOriginAtTheTopLeft) {
    Camera& camera = MakeCamera("camera");
    camera.fieldOfView = 60;
    // Half the view's height at depth 10 is 10 * tan(30 degrees), about 5.77; the aspect of 540 to
    // 960 makes the half width about 3.25.
    const float halfHeight = 10 * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    struct Case {
        const char* name;
        Vec3 world;
        Vec3 screen;
    };
    // In the last row the same offsets lie at twice the depth, so they cover half the distance
    // from the centre: 270 - 135 = 135 and 480 - 240 = 240.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {270, 480, 10}},
        {"top edge", {0, halfHeight, 10}, {270, 0, 10}},
        {"bottom right corner", {halfWidth, -halfHeight, 10}, {540, 960, 10}},
        {"up and to the left, further off", {-halfWidth, halfHeight, 20}, {135, 240, 20}},
    };
    for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f, c.name);
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
    struct Case {
        Vec3 position, eulerAngles;
        float fieldOfView;
        Vec3 world;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 60, {1, 2, 10}},
        {{0, 12, -9}, {50, 0, 0}, 40, {3, 0, 4}},     // looking down on the ground, as in the game
        {{5, 3, 5}, {10, 225, 0}, 75, {-4, 1, -6}},   // yawed to face -x -z
        {{0, 1, 0}, {-20, 90, 15}, 60, {30, 12, 2}},  // rolled
    };
    for (const Case& c : cases) {
        Camera& camera = MakeCamera("camera");
        camera.GetTransform().SetPosition(c.position);
        camera.GetTransform().SetEulerAngles(c.eulerAngles);
        camera.fieldOfView = c.fieldOfView;
        const std::string what =
            "camera yaw " + std::to_string(c.eulerAngles.y) + ", point x " + std::to_string(c.world.x);

        const Vec3 screen = camera.WorldToScreenPoint(c.world);
        // A point behind the camera would make the ray checks below meaningless, so the case stops
        // here.
        ASSERT_GT(screen.z, 0) << what;
        // Depth is measured along the view direction, not as the straight distance to the point.
        EXPECT_NEAR(screen.z, glm::dot(c.world - c.position, camera.GetTransform().Forward()), 1e-3f) << what;

        const platform::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f) << what;
        EXPECT_NEAR(glm::dot(ray.origin - c.position, camera.GetTransform().Forward()), camera.nearClipPlane, 1e-4f)
            << what << ": the ray starts on the near plane";
        // With a unit direction this dot product is the distance along the ray to its closest
        // approach, so the gap left there is how far the ray misses the point.
        const float along = glm::dot(c.world - ray.origin, ray.direction);
        EXPECT_GT(along, 0) << what;
        EXPECT_LT(glm::distance(ray.GetPoint(along), c.world), 1e-3f) << what;

        ExpectNear(camera.ScreenToWorldPoint(screen), c.world, 1e-3f, what + ": back from the screen");

        // The drawing matrices put the point on the same pixel.
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4{c.world, 1};
        // After the divide by w the coordinates run from -1 to 1. Screen y grows downward, so it
        // is flipped: ndc.y = 1 gives row 0 and -1 gives row 960.
        const Vec2 ndc = Vec2{clip.x, clip.y} / clip.w;
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, screen.x, 1e-2f) << what;
        EXPECT_NEAR((1 - ndc.y) * 0.5f * 960, screen.y, 1e-2f) << what;
        // The cases share one scene, and the object is only gone once a frame has ended.
        scene().Destroy(camera.GetGameObject());
        RunFrames(1);
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& canvasCamera = MakeCamera("canvas camera");
    // Has to be cleared by hand: a new camera counts as main by default, as `first` below shows.
    canvasCamera.isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& inactive = MakeCamera("inactive");
    inactive.GetGameObject().SetActive(false);
    Camera& disabled = MakeCamera("disabled");
    disabled.SetEnabled(false);
    Camera& first = MakeCamera("first");
    MakeCamera("second");
    EXPECT_EQ(Camera::Main(), &first);
    // This camera was created before `first`, so it takes over once active; `disabled` stays
    // passed over.
    inactive.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &inactive);
}

TEST_F(CameraTest, PixelSizeFollowsTheEnginesScreen) {
    Camera& camera = MakeCamera("camera");
    platform::Canvas& canvas = scene().CreateObject("canvas").AddComponent<platform::Canvas>();
    EXPECT_EQ(camera.PixelWidth(), 540);
    EXPECT_EQ(camera.PixelHeight(), 960);

    // The camera made earlier must pick up the new size without being told: the centre moves from
    // (270, 480) to (540, 960) while the depth stays 5.
    engine->SetScreenSize(1080, 1920);  // as a window would after a resize
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 1920);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-3f, "centre");
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

}  // namespace
