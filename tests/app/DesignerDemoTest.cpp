// The designer's demonstration scene as it ships: its timer steps through blocks that burst coins,
// fill the bar, play the sparkle and shake the camera; the space key steps through its cards.
#include "support/ShippedGame.h"

#include "core/D_CameraShaker.h"
#include "core/ui/UI_BurstController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int FRAMES_PER_SECOND = 60;

class DesignerDemoTest : public testing::Test {
protected:
    // Plays on until `seconds` after the start.
    void PlayUntil(double seconds, const platform::InputScript* input = nullptr) {
        const int frames = static_cast<int>(seconds * FRAMES_PER_SECOND) - played;
        game.Play(frames, input);
        played += frames;
    }
    platform::Scene& Scene() { return game.GetEngine().GetScene(); }
    platform::GameObject& Object(const std::string& name) { return *Scene().FindObject(name); }
    bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
    float Fill() { return Object("Fill").GetComponent<platform::Image>()->FillAmount(); }
    int CoinsShown() {
        const platform::Transform& pool = Scene().FindComponent<D_Framework::UI_BurstController>()->GetTransform();
        int shown = 0;
        for (std::size_t i = 0; i < pool.ChildCount(); ++i) shown += pool.GetChild(i)->GetGameObject().ActiveSelf();
        return shown;
    }
    std::int64_t Sparkles() { return Object("Sparkle").GetComponent<platform::ParticleEffect>()->PlayCount(); }
    bool Shaking() { return Scene().FindComponent<D_Framework::D_CameraShaker>()->IsShaking(); }

    ShippedGame game{platform::Random::DEFAULT_SEED, "demos/designer.json"};
    int played = 0;
};

TEST_F(DesignerDemoTest, TheTimerBurstsFillsSparklesAndShakesAndTheKeyStepsThroughTheCards) {
    PlayUntil(1.2);  // the first tick, a second after the start
    EXPECT_EQ(CoinsShown(), 16);
    EXPECT_TRUE(Shown("Burst")) << "the caption's subscriber runs its block with the timer's";
    EXPECT_GT(Fill(), 0);
    EXPECT_FALSE(Shaking());
    PlayUntil(2.4);  // the coins have arrived
    EXPECT_EQ(CoinsShown(), 0);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Sparkles(), 1);
    EXPECT_TRUE(Shaking());

    PlayUntil(3.4);  // the second tick waited out the first block's 1.3 s
    EXPECT_EQ(CoinsShown(), 16);
    EXPECT_TRUE(Shown("Again"));
    PlayUntil(5.5);
    EXPECT_EQ(Sparkles(), 2);
    EXPECT_GT(Fill(), 0.99f) << "the eased fill of the second block is nearly full";
    PlayUntil(6);  // the third tick, at 5.6 s, empties the bar
    EXPECT_EQ(Fill(), 0);
    EXPECT_TRUE(Shown("Keys"));

    const platform::InputScript keys = ShippedGame::Script("1 key space\n2 key space\n3 key space\n4 key space\n");
    PlayUntil(7.2, &keys);
    EXPECT_FALSE(Shown("Step1"));
    EXPECT_TRUE(Shown("Step2"));
    EXPECT_EQ(CoinsShown(), 16);
    PlayUntil(8.2);
    EXPECT_TRUE(Shown("Step3"));
    EXPECT_TRUE(Shaking());
    PlayUntil(12.5);
    EXPECT_TRUE(Shown("Done"));
    EXPECT_EQ(Fill(), 1) << "the last card's timed fill has run its three seconds";
    EXPECT_FALSE(Shaking());
}

}  // namespace
