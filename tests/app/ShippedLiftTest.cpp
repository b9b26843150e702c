// A shipped hen lifted by the shipped saucer: the beam holds it for the whole lift.
#include "support/ShippedGame.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "saucer/Saucer.h"
#include "world/GrabbableObject.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int calls = 0;
    void Heard() { ++calls; }
};

TEST(ShippedLiftTest, TheBeamHoldsALiftingHenUntilItIsStowed) {
    ShippedGame game;
    // A touch that stays put: the beam reaches down and the saucer does not move of itself.
    const platform::InputScript touch = ShippedGame::Script("0.02 press 270 780\n");
    game.Play(2, &touch);
    platform::Scene& scene = game.GetEngine().GetScene();
    auto* hen = scene.FindComponent<game::GrabbableObject>();
    ASSERT_NE(hen, nullptr);
    auto* saucer = scene.FindComponent<game::Saucer>();
    ASSERT_NE(saucer, nullptr);
    Counter stops;
    hen->OnInteractionStopped.Add({&stops, &Counter::Heard});

    platform::Transform& flying = saucer->GetTransform();
    int liftFrames = 0;
    int stopsBeforeLift = 0;
    for (int frame = 0; frame < 600 && hen->Phase() != game::GrabPhase::Stowed; ++frame) {
        if (hen->Phase() == game::GrabPhase::Free) {
            const platform::Vec3 over = hen->GetTransform().Position();
            flying.SetPosition({over.x, flying.Position().y, over.z});
        }
        game.Play(1);
        if (hen->Phase() != game::GrabPhase::Lifting) continue;
        if (liftFrames++ == 0) stopsBeforeLift = stops.calls;
    }
    ASSERT_EQ(hen->Phase(), game::GrabPhase::Stowed);
    EXPECT_GT(liftFrames, 10);
    EXPECT_EQ(stops.calls, stopsBeforeLift) << "the beam reported the hen leaving during its lift";
}

}  // namespace
