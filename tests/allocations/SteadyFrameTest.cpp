// The promise of the per-frame paths: once the game has warmed up (pools filled, lists grown to
// their size), play allocates nothing. This executable counts every allocation it makes, so it
// holds the allocation tests alone.
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"
#include "support/ShippedGame.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"
#include "saucer/Saucer.h"
#include "world/LoggingFillArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The stick held at 80 % of full speed and swept round a little every frame: starting east, the
// saucer flies laps of about 7 units' radius round the first level, through the recycling and
// the upgrade area once a lap (entering each, filling it, leaving it).
constexpr float PAD_X = 270, PAD_Y = 700;
constexpr float DEFLECTION_PIXELS = 60;     // of the pad's 75
constexpr float TURN_PER_FRAME = -0.0115f;  // radians; up the screen (north) after east
constexpr int LAP_FRAMES = 546;             // 2 pi / 0.0115
constexpr int WARM_UP_FRAMES = LAP_FRAMES + 60;

std::string Laps(int frames) {
    std::string script = "0 press 270 700\n";
    for (int frame = 1; frame <= frames; ++frame) {
        const float angle = TURN_PER_FRAME * static_cast<float>(frame);
        script += std::to_string(frame / 60.0) + " move " +
                  std::to_string(PAD_X + DEFLECTION_PIXELS * std::cos(angle)) + " " +
                  std::to_string(PAD_Y + DEFLECTION_PIXELS * std::sin(angle)) + "\n";
    }
    return script;
}

TEST(SteadyFrameTest, ALapOfTheFlyingSaucerThroughTheAreasAllocatesNothing) {
    ShippedGame game;
    const platform::InputScript laps = ShippedGame::Script(Laps(WARM_UP_FRAMES + LAP_FRAMES));
    game.Play(WARM_UP_FRAMES, &laps);
    const platform::Scene& scene = game.GetEngine().GetScene();
    const platform::Transform& saucer = scene.FindComponent<game::Saucer>()->GetTransform();
    const auto& recycling = *scene.FindObject("RecyclingArea")->GetComponent<game::LoggingFillArea>();
    const platform::Vec3 start = saucer.Position();
    float fullest = game::LoggingFillArea::IDLE_PROGRESS;

    const std::uint64_t before = AllocationCounter::Count();
    for (int frame = 0; frame < LAP_FRAMES; ++frame) {
        game.Play(1);
        fullest = std::min(fullest, recycling.Progress());
    }
    const std::uint64_t made = AllocationCounter::Count() - before;

    EXPECT_EQ(made, 0u) << "allocations in a lap of " << LAP_FRAMES << " frames";
    EXPECT_NE(saucer.Position(), start) << "the saucer did not fly";
    EXPECT_EQ(fullest, 0) << "the lap did not fill the recycling area";
}

platform::Routine Pause(int frames) {
    for (int i = 0; i < frames; ++i) co_await platform::NextFrame{};
}
platform::Routine PauseTwice(int frames) {  // a frame of its own and one of each nested routine
    co_await Pause(frames);
    co_await Pause(frames);
}

class RoutineHost final : public platform::Component {};

using RoutineFramesTest = EngineTest;

TEST_F(RoutineFramesTest, RoutinesStartedAfterOthersEndedAllocateNothing) {
    constexpr int ROUTINES = 20;
    auto& host = scene().CreateObject("host").AddComponent<RoutineHost>();
    const auto startAndFinish = [&] {
        for (int i = 0; i < ROUTINES; ++i) {
            host.StartCoroutine(Pause(2));
            host.StartCoroutine(PauseTwice(1));
        }
        RunFrames(3);
    };
    startAndFinish();
    ASSERT_EQ(engine->Routines().RunningCount(), 0u);

    const std::uint64_t before = AllocationCounter::Count();
    startAndFinish();
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

}  // namespace
