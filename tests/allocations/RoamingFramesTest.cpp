// Roaming is a per-frame path: a herd of the shipped first farm, walking over its navigation mesh
// and in straight lines against its fences, allocates nothing once every animal has set off.
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "world/AnimalMovementControllerBase.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using RoamingFramesTest = EngineTest;

TEST_F(RoamingFramesTest, AHerdRoamingTheFarmAllocatesNothing) {
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
    ASSERT_TRUE(report.Ok()) << report.ToString();
    library->Get<platform::SceneTemplate>("levels/farm_1.json")->Instantiate(scene(), platform::Vec3{0});
    RunFrames(600);  // ten seconds: a few walks and pauses each

    const std::uint64_t before = AllocationCounter::Count();
    int walked = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        RunFrames(1);
        for (const auto& object : scene().Objects())
            if (const auto* roaming = object->GetComponent<game::AnimalMovementControllerBase>())
                walked += roaming->IsWalking() ? 1 : 0;
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0u) << "allocations in 1200 frames of roaming";
    EXPECT_GT(walked, 0) << "nobody walked";
    ShutDown();
}

}  // namespace
