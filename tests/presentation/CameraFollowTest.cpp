/*
 * Checks that the camera follows the saucer at a fixed offset, and that the camera rig's data is
 * reported when it lacks the component that does the following. The first test loads the shipped
 * data and main scene, looks its objects up by name, moves the saucer and compares the camera
 * before and after. The second needs no shipped data: it puts the controller on a bare object and
 * reads the text that CheckData reports.
 */
#include "support/EngineTest.h"

#include "core/D_CameraShaker.h"
#include "core/ObjectFollow.h"
#include "game/MainScene.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "presentation/CameraBoundsController.h"
#include "presentation/CameraFollowController.h"

#include <memory>
#include <string>

using D_Framework::ObjectFollow;
using game::CameraFollowController;
using platform::GameObject;
using platform::Vec3;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The game's own scene, in a fresh store: the first tutorial level.
class ShippedCameraTest : public EngineTest {
protected:
    ShippedCameraTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
        game::LoadMainScene(*library, scene());
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_TRUE(report.Ok()) << report.ToString();
    }
    platform::Transform& Find(const char* name) {
        GameObject* object = scene().FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object->GetTransform();
    }

    std::unique_ptr<platform::AssetLibrary> library;
};

// Where the scene placed the camera before it followed: 18 above and 9 behind the saucer.
constexpr Vec3 VIEW_OFFSET{0, 18, -9};

TEST_F(ShippedCameraTest, TheCameraKeepsItsViewOfTheSaucerWhenTheSaucerJumpsToTheNextLevel) {
    platform::Transform& saucer = Find("Saucer");
    platform::Transform& rig = Find("CameraRig");
    const CameraFollowController* controller = rig.GetComponent<CameraFollowController>();
    ASSERT_NE(controller, nullptr);
    // The controller must have found the follow that sits on its own object, since the follow's
    // target is read through it next.
    ASSERT_EQ(controller->CameraObjectFollow(), rig.GetComponent<ObjectFollow>());
    EXPECT_EQ(controller->CameraObjectFollow()->Target(), &saucer);
    // The follow alone: the level's bounds, which would stop the camera short, are not asked.
    rig.GetComponent<game::CameraBoundsController>()->SetEnabled(false);

    RunFrames(2);
    const platform::Camera* camera = platform::Camera::Main(scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->GetTransform(), &Find("MainCamera"));
    const auto* shaker = camera->GetComponent<D_Framework::D_CameraShaker>();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->targetCamera.Get(), &camera->GetTransform());
    ExpectNear(camera->GetTransform().Position(), saucer.Position() + VIEW_OFFSET, "at the start");
    // Taken once the camera is in place, to compare with after the jump. The same offset gives the
    // same screen point only if the camera has not turned either, which the position alone would
    // not show.
    const Vec3 startView = camera->WorldToScreenPoint(saucer.Position());

    // One level step along z, as the next-level area carries the saucer.
    saucer.SetPosition(saucer.Position() + Vec3{0, 0, 20});
    // A single frame has to cover all 20 units: a follow that eased toward its target would still
    // be on its way here.
    RunFrames(1);
    ExpectNear(camera->GetTransform().Position(), saucer.Position() + VIEW_OFFSET, "at the next level");
    ExpectNear(camera->WorldToScreenPoint(saucer.Position()), startView, "the saucer where it was on the screen");
}

using CameraFollowControllerTest = EngineTest;

TEST_F(CameraFollowControllerTest, DataMustGiveTheRigAnObjectFollow) {
    GameObject& rig = scene().CreateObject("CameraRig");
    const CameraFollowController& controller = rig.AddComponent<CameraFollowController>();
    // Each call starts with an empty DataReport, so the issue found by the first call cannot show
    // up in the second. The file name and the path are only labels that come back at the head of
    // the message.
    auto report = [&] {
        platform::DataReport found;
        platform::DataIssues issues{found, "main.json", "/objects/1/components/0"};
        controller.CheckData(issues);
        return found.ToString();
    };
    EXPECT_EQ(report(), "main.json: /objects/1/components/0: the camera rig has no ObjectFollow\n");
    // The same controller is asked again, so CheckData has to look for the follow at each call and
    // not just when the controller was added.
    rig.AddComponent<ObjectFollow>();
    EXPECT_EQ(report(), "");
}

}  // namespace
