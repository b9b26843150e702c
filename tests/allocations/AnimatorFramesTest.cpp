// Posing models is a per-frame path: animals of the shipped templates walking, idling and
// switching between the two every frame allocate nothing once their animators have woken.
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

#include "platform/animation/Animator.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "world/AnimalMovementControllerBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using AnimatorFramesTest = EngineTest;

TEST_F(AnimatorFramesTest, WalkingIdlingAndSwitchingAllocateNothing) {
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
    std::vector<platform::Animator*> herd;
    for (const char* kind : {"hen", "cow", "stickman", "dinosaur"}) {
        const auto animal = library->Get<platform::SceneTemplate>(std::string("templates/animals/") + kind + ".json");
        ASSERT_TRUE(animal) << kind;
        platform::GameObject& object = animal->Instantiate(scene(), platform::Vec3{0});
        // Only the test sets the triggers here: the animal's own roaming is switched off.
        object.GetComponent<game::AnimalMovementControllerBase>()->SetEnabled(false);
        herd.push_back(object.GetComponent<platform::Animator>());
    }
    RunFrames(2);

    const std::uint64_t before = AllocationCounter::Count();
    for (int frame = 0; frame < 60; ++frame) {
        for (platform::Animator* animator : herd) animator->SetTrigger(frame % 2 ? "Walk" : "Idle A");
        RunFrames(1);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(herd.front()->PlayingClip(), "walk");
    ShutDown();
}

}  // namespace
