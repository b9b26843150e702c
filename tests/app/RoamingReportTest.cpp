// The herd in the run report: left alone for two minutes on the shipped farms, the animals roam
// (those that wander under the hovering saucer's beam are held there), and none ends up outside
// the walkable ground.
#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

class RoamingReportTest : public testing::TestWithParam<int> {};

TEST_P(RoamingReportTest, TheHerdRoamsAndStaysOnTheWalkableGround) {
    const TestFolder folder;
    const json result =
        RunForReport(folder, "prefs", {"--headless", "--level", std::to_string(GetParam()), "--frames", "7200"});
    ASSERT_FALSE(result.is_discarded());
    const json& roaming = result["roaming"];
    EXPECT_EQ(roaming["walking"].get<int>() + roaming["idle"].get<int>() + roaming["held"].get<int>(),
              result["objects"]["free"].get<int>() + result["objects"]["charging"].get<int>())
        << result.dump(2);
    EXPECT_GT(roaming["walking"].get<int>(), 0) << roaming.dump();
    EXPECT_EQ(roaming["farthestOutsideWalkableArea"].get<double>(), 0) << roaming.dump();
}

// Every farm of the looping list (raw levels 2 to 13): its herd stays on its mesh, in and out of
// its pens.
INSTANTIATE_TEST_SUITE_P(ShippedFarms, RoamingReportTest, testing::Range(2, 14));

}  // namespace
