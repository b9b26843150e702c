/*
 * Checks an area that fills while the saucer is inside and acts once it is full. Progress is an
 * angle that runs from 360 (idle) down to 0 (full), by fillSpeed each frame, and runs back up when
 * the saucer leaves; the ring's material shows the same angle. Most cases call Interact and
 * StopInteraction by hand and count frames, while the last one lets the physics engine make the
 * contact.
 */
#include "support/BusRecorder.h"
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "saucer/Saucer.h"
#include "world/FillAreaBase.h"

using D_Framework::Events::ObservedEventType;
using game::Saucer;
using platform::GameObject;
using platform::Vec3;

namespace {

// Records how often the completion hook ran and in which frame, so that tests can tell a late or
// repeated call from a right one.
class CountingFillArea final : public game::FillAreaBase<Saucer> {
public:
    int fired = 0;
    // -1 means that it has not fired; it cannot be mistaken for a frame number.
    std::int64_t firedInFrame = -1;

protected:
    void FillCompleteInteract(Saucer&) override {
        ++fired;
        firedInFrame = GetTime().frameCount;
    }
};

// Entries and exits are handed to the area directly, between frames, so that frame counts are
// exact; the physics path is covered below.
class FillAreaTest : public EngineTest {
protected:
    FillAreaTest() {
        GameObject& object = scene().CreateObject("Area");
        ring = &object.AddComponent<platform::SpriteRenderer>();
        area = &object.AddComponent<CountingFillArea>();
        // Without a sprite assigned here, the tests would have no ring on which to read the arc.
        area->fillSprite = ring;
        saucer = &scene().CreateObject("Saucer").AddComponent<Saucer>();
    }
    // The fallback of -1 lies outside 0 to 360, so a material whose arc was never set fails the
    // comparison.
    float Arc() const { return ring->GetMaterial().GetFloat("_Arc1", -1); }

    platform::SpriteRenderer* ring = nullptr;
    CountingFillArea* area = nullptr;
    Saucer* saucer = nullptr;
    BusRecorder bus{ObservedEventType::FillAreaEntered, ObservedEventType::FillAreaExited};
};

TEST_F(FillAreaTest, IdleAreaShowsTheIdleRing) {
    RunFrames(1);
    EXPECT_FLOAT_EQ(area->Progress(), 360);
    EXPECT_FLOAT_EQ(Arc(), 360);
}

TEST_F(FillAreaTest, AFullFillTakes36FramesAndFiresOnceAtTheEndOfTheLast) {
    area->Interact(*saucer);
    EXPECT_EQ(bus.Count(ObservedEventType::FillAreaEntered), 1u);
    // 35 steps of 10 take 360 down to 10, one step short of full.
    RunFrames(35);
    EXPECT_EQ(area->fired, 0);
    EXPECT_FLOAT_EQ(Arc(), 10);
    RunFrames(1);
    EXPECT_EQ(area->fired, 1);
    // Equal frame numbers show that the hook ran within the frame that reached 0, not in the one
    // after.
    EXPECT_EQ(area->firedInFrame, time().frameCount);
    EXPECT_FLOAT_EQ(Arc(), 0);
    RunFrames(30);
    EXPECT_EQ(area->fired, 1) << "staying inside does nothing more";
}

TEST_F(FillAreaTest, LeavingEarlyFiresNothingAndTheRingRunsBack) {
    area->Interact(*saucer);
    RunFrames(20);
    EXPECT_FLOAT_EQ(area->Progress(), 160);
    area->StopInteraction(*saucer);
    EXPECT_EQ(bus.Count(ObservedEventType::FillAreaExited), 1u);
    // Leaves at 160 and climbs by the same 10 a frame: 160 + 190 = 350. The next frame reaches
    // 360, where the ring stops.
    RunFrames(19);
    EXPECT_FLOAT_EQ(area->Progress(), 350);
    RunFrames(1);
    EXPECT_FLOAT_EQ(area->Progress(), 360);
    EXPECT_FLOAT_EQ(Arc(), 360);
    RunFrames(40);
    EXPECT_EQ(area->fired, 0);
}

TEST_F(FillAreaTest, ComingBackResumesFromWhereTheRingIs) {
    area->Interact(*saucer);
    // Down to 60 in 30 frames, back up to 90 in the next 3, which leaves nine steps to go.
    RunFrames(30);
    area->StopInteraction(*saucer);
    RunFrames(3);
    EXPECT_FLOAT_EQ(area->Progress(), 90);
    area->Interact(*saucer);
    RunFrames(8);
    EXPECT_EQ(area->fired, 0);
    RunFrames(1);
    EXPECT_EQ(area->fired, 1) << "9 frames after the return";
}

TEST_F(FillAreaTest, ComingBackToAFullAreaFiresAtOnce) {
    area->Interact(*saucer);
    RunFrames(36);
    ASSERT_EQ(area->fired, 1);
    area->StopInteraction(*saucer);
    // No frame runs between leaving and returning, so progress is still 0 and Interact itself has
    // to fire.
    area->Interact(*saucer);
    EXPECT_EQ(area->fired, 2);
}

TEST_F(FillAreaTest, TheSpeedIsPerFrameWhateverTheFrameTime) {
    area->fillSpeed = 45;
    area->Interact(*saucer);
    // Two frames of very different length take off 45 each: 360 - 90 = 270.
    engine->RunFrame(0.1f);
    engine->RunFrame(0.001f);
    EXPECT_FLOAT_EQ(area->Progress(), 270);
}

// Through the physics: a trigger area hears the saucer's trigger contacts, a solid one its
// collisions, and neither hears the other kind.
class FillAreaContactTest : public EngineTest, public testing::WithParamInterface<bool> {};

TEST_P(FillAreaContactTest, ReactsOnlyToItsKindOfContact) {
    const bool areaIsTrigger = GetParam();
    GameObject& areaObject = scene().CreateObject("Area");
    auto& volume = areaObject.AddComponent<platform::BoxCollider>();
    volume.size = {4, 1, 4};
    auto& area = areaObject.AddComponent<CountingFillArea>();
    // A full turn in one frame, so a single frame of contact is enough to fire.
    area.fillSpeed = 360;

    // A second area of the other kind on its own volume at the same place.
    GameObject& otherObject = scene().CreateObject("OtherArea");
    otherObject.GetTransform().SetPosition({0, 0, 0.01f});
    auto& otherVolume = otherObject.AddComponent<platform::BoxCollider>();
    otherVolume.size = {4, 1, 4};
    auto& other = otherObject.AddComponent<CountingFillArea>();
    other.fillSpeed = 360;

    // Both components listen for the same kind of contact, but only the first has a volume that
    // makes it. With the parameter true, the first volume is a trigger and the other is solid;
    // with false they swap.
    volume.isTrigger = area.isTrigger = areaIsTrigger;
    otherVolume.isTrigger = !areaIsTrigger;
    other.isTrigger = areaIsTrigger;  // listens for the kind its volume never makes

    GameObject& saucerObject = scene().CreateObject("Saucer");
    saucerObject.GetTransform().SetPosition({0, 5, 0});
    auto& body = saucerObject.AddComponent<platform::RigidBody>();
    // Kinematic, so gravity does not pull it into the areas before the test moves it.
    body.isKinematic = true;
    saucerObject.AddComponent<platform::BoxCollider>();
    saucerObject.AddComponent<Saucer>();
    // The saucer spends these frames above both volumes, so that the move below is what starts the
    // contact.
    RunFrames(3);

    saucerObject.GetTransform().SetPosition({0, 0.5f, 0});
    RunFrames(6);
    EXPECT_EQ(area.fired, 1);
    EXPECT_EQ(other.fired, 0);
}

// Runs the test for both values and names the runs by kind in place of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, FillAreaContactTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Trigger" : "Solid"; });

}  // namespace
