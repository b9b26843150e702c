// The promise of the per-frame paths: once the game has warmed up (pools filled, lists grown to
// their size), play allocates nothing. This executable counts every allocation it makes, so it
// holds the allocation tests alone.
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"
#include "support/ShippedGame.h"

#include "core/pools/PoolController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"
#include "presentation/GrabProgressBar.h"
#include "presentation/MoneyPopup.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"
#include "world/AnimalNavmeshMovementController.h"
#include "world/CashBlock.h"
#include "world/RecycleArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// The animals of the level stand still for good: the measured lap must meet them where the warm-up
// lap left them, since a lift is an event and not a steady frame (roaming's own frames are counted
// in RoamingFramesTest).
void StandStill(const platform::Scene& scene) {
    for (const auto& object : scene.Objects())
        if (auto* roaming = object->GetComponent<game::AnimalNavmeshMovementController>()) roaming->SetEnabled(false);
}

TEST(SteadyFrameTest, ALapOfTheFlyingSaucerThroughTheAreasAllocatesNothing) {
    ShippedGame game;
    game.Play(1);  // the level comes in the first frame
    StandStill(game.GetEngine().GetScene());
    const platform::InputScript laps = ShippedGame::Script(Laps(WARM_UP_FRAMES + LAP_FRAMES));
    game.Play(WARM_UP_FRAMES, &laps);
    const platform::Scene& scene = game.GetEngine().GetScene();
    const platform::Transform& saucer = scene.FindComponent<game::Saucer>()->GetTransform();
    const auto& recycling = *scene.FindObject("RecyclingArea")->GetComponent<game::RecycleArea>();
    const platform::Vec3 start = saucer.Position();
    float fullest = game::RecycleArea::IDLE_PROGRESS;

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

// Grab bars over standing animals charging again and again (shown with a short scale toggle, fed
// a rising progress every frame, hiding themselves near the end) and a money popup launched every
// 20 frames, as a level in play uses them.
class BarsAndPopups {
public:
    static constexpr int CYCLE_FRAMES = 120;
    static constexpr int BARS = 10;

    explicit BarsAndPopups(ShippedGame& game) : game_(game) {
        platform::Scene& scene = game.GetEngine().GetScene();
        auto& pools = *D_Framework::PoolController::Instance();
        for (int i = 0; i < BARS; ++i) {
            platform::Transform& animal = scene.CreateObject("Animal").GetTransform();
            animal.SetPosition({static_cast<float>(i - BARS / 2), 0, 2});
            animals_.push_back(&animal);
            auto& bar = *pools.GetPooledElement(D_Framework::PooledObjectType::GrabProgressBar)
                             ->GetComponent<game::GrabProgressBar>();
            bar.SetFollowTarget(&animal);
            bar.SetWorldPositionOffset({0, 80});
            bars_.push_back(&bar);
        }
    }

    void PlayCycle() {
        for (game::GrabProgressBar* bar : bars_) {  // a new grab, from nothing
            bar->SetTargetProgress(0);
            bar->fillImage->SetFillAmount(0);
            bar->ToggleProgressBarScale(true, 0.25f);
        }
        for (int frame = 0; frame < CYCLE_FRAMES; ++frame) {
            for (game::GrabProgressBar* bar : bars_)
                bar->SetTargetProgress(static_cast<float>(frame) / (CYCLE_FRAMES - 10));
            if (frame % 20 == 0) {
                auto& popup = *D_Framework::PoolController::Instance()
                                   ->GetPooledElement(D_Framework::PooledObjectType::MoneyPopup)
                                   ->GetComponent<game::MoneyPopup>();
                popup.SetPosition(animals_[static_cast<std::size_t>(frame / 20) % animals_.size()]->Position());
                popup.ResetPopupState();
                popup.SetTextValue(5);
                popup.Launch();
            }
            game_.Play(1);
        }
    }

    // Each bar hid itself at the top of its charge.
    bool AllBarsHidden() const {
        return std::all_of(bars_.begin(), bars_.end(), [](const game::GrabProgressBar* bar) {
            return bar->fillImage->GetTransform().LocalScale().x == 0 &&
                   bar->outlineImage->GetTransform().LocalScale().x == 0;
        });
    }

private:
    ShippedGame& game_;
    std::vector<platform::Transform*> animals_;
    std::vector<game::GrabProgressBar*> bars_;
};

TEST(SteadyFrameTest, GrabBarsAndMoneyPopupsInUseAllocateNothing) {
    ShippedGame game;
    game.Play(2);
    BarsAndPopups play{game};
    // Two cycles, as a sequence takes room for its tweens in each tween slot it is given the first
    // time, and the first cycle does not yet hand a sequence every slot the toggles and popups use.
    play.PlayCycle();
    play.PlayCycle();

    const std::uint64_t before = AllocationCounter::Count();
    play.PlayCycle();
    EXPECT_EQ(AllocationCounter::Count() - before, 0u)
        << "allocations in " << BarsAndPopups::CYCLE_FRAMES << " frames of charging bars and rising popups";
    EXPECT_TRUE(play.AllBarsHidden());
}

// Cash blocks taking off under the beam one every 12 frames, so five are always in the air: each
// that lands pays its gold (the HUD's gold text and buttons follow) and launches its popup.
TEST(SteadyFrameTest, CollectedCashPayingWithItsPopupAndTheHudFollowingAllocatesNothing) {
    constexpr int FRAMES_BETWEEN_TAKE_OFFS = 12;
    ShippedGame game;
    game.Play(2);
    platform::Scene& scene = game.GetEngine().GetScene();
    game::SaucerRay& beam = *scene.FindComponent<game::Saucer>()->Ray();
    auto* pools = D_Framework::PoolController::Instance();
    int frame = 0;
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % FRAMES_BETWEEN_TAKE_OFFS == 0) {
                platform::GameObject* element = pools->GetPooledElement(D_Framework::PooledObjectType::CashBlock);
                ASSERT_NE(element, nullptr);
                element->GetTransform().SetPosition(beam.GetTransform().Root().Position() - platform::Vec3{0, 2.5f, 0});
                auto* block = element->GetComponent<game::CashBlock>();
                block->SetPickupValue(5);
                block->Interact(beam);
            }
            game.Play(1);
        }
    };
    play(180);
    const std::int64_t paidBefore = game::CashBlock::Collected().gold;
    const std::uint64_t before = AllocationCounter::Count();
    play(120);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u) << "allocations in 120 frames of cash paying";
    EXPECT_EQ(game::CashBlock::Collected().gold - paidBefore, 50) << "ten blocks landed";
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

// The herd under a sweeping beam starts and stops charges every frame, and the most at once may
// come late in a run: stopping them must not need room that starting them did not take.
TEST_F(RoutineFramesTest, StoppingRoutinesAfterTheMostAtOnceAllocatesNothing) {
    constexpr int ROUTINES = 40;
    auto& host = scene().CreateObject("host").AddComponent<RoutineHost>();
    std::vector<platform::RoutineHandle> handles;
    handles.reserve(ROUTINES);
    for (int i = 0; i < ROUTINES; ++i) handles.push_back(host.StartCoroutine(Pause(100)));

    const std::uint64_t before = AllocationCounter::Count();
    for (const platform::RoutineHandle handle : handles) host.StopCoroutine(handle);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

// Slots change roles as tweens end and start: a bar's toggle (a sequence of two scales) may be
// handed the record of a plain tween that ran before.
using TweenRecordsTest = EngineTest;

TEST_F(TweenRecordsTest, ASequenceInTheRecordOfAPlainTweenAllocatesNothing) {
    platform::TweenManager& tweens = engine->Tweens();
    platform::Transform& target = scene().CreateObject("target").GetTransform();
    for (int i = 0; i < 3; ++i) tweens.DoScale(target, 2.0f, 1);
    RunFrames(70);
    ASSERT_EQ(tweens.ActiveCount(), 0u);

    const std::uint64_t before = AllocationCounter::Count();
    tweens.Sequence().Append(tweens.DoScale(target, 1.0f, 1)).Join(tweens.DoLocalMove(target, platform::Vec3{1}, 1));
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

}  // namespace
