// The shipped tutorial levels' guidance: the HUD's text from a tutorial level's start until its
// requirement is met, the saucer's arrow at the win, and no text on the levels after them.
#include "support/ShippedGame.h"

#include "game/Level.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CursorHandController.h"
#include "presentation/UIController.h"
#include "saucer/SaucerArrowController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TutorialLevelsTest : public testing::Test {
protected:
    // The member game is built before this body runs; the two frames let the first level start
    // before a test looks at it.
    TutorialLevelsTest() { game.Play(2); }

    platform::Scene& scene() { return game.GetEngine().GetScene(); }
    // Looked up afresh on each call, since Advance makes another level. Do not keep the reference
    // across an Advance.
    game::Level& Current() { return *game::LevelController::Instance()->CurrentLevel(); }
    // As the next-level area does it.
    void Advance() {
        // CreateLevel is not told which level to make, so the index has to be raised before the
        // call.
        game::LevelController::Instance()->IncreaseCurrentLevelIndex();
        game::LevelController::Instance()->CreateLevel(2.5f);
        game.Play(2);
    }
    // Scores through TryWin until the requirement is met, without playing the level. The loop
    // relies on TryWin raising the score and does nothing when the requirement is already met. The
    // frame after it lets the text and the arrow react.
    void Win() {
        while (Current().CurrentScore() < Current().scoreRequirement) Current().TryWin();
        game.Play(1);
    }
    // Returns the object and not the label, because the tests ask whether the text is visible,
    // which includes its parents being active.
    platform::GameObject& Text() {
        return scene().FindComponent<game::UIController>()->tutorialPanel.tutorialText->GetGameObject();
    }
    std::string Words() { return std::string(Text().GetComponent<platform::TextLabel>()->Text()); }
    game::SaucerArrowController& Arrow() { return *scene().FindComponent<game::SaucerArrowController>(); }
    // Dereferences the target, so call it only when the arrow has one.
    std::string ArrowTarget() { return Arrow().PointingTarget()->GetGameObject().Name(); }

    ShippedGame game;  // a first run: the first tutorial level
};

TEST_F(TutorialLevelsTest, TheFirstLevelTellsOfTheCrateUntilItIsWonAndThenPointsOnward) {
    EXPECT_TRUE(Text().ActiveInHierarchy());
    // Looks for a single lower-case word, so the rest of the sentence can be reworded without
    // breaking the test.
    EXPECT_NE(Words().find("crate"), std::string::npos) << Words();
    EXPECT_FALSE(Arrow().IsShown()) << "nothing to point at yet";

    Win();
    EXPECT_FALSE(Text().ActiveInHierarchy());
    EXPECT_TRUE(Arrow().IsShown()) << "the win that follows the hiding shows it again";
    EXPECT_EQ(ArrowTarget(), "NextLevelArea");
}

TEST_F(TutorialLevelsTest, TheSecondLevelForcesTheArrowUntilTheWinWhichEndsTheForceButPointsOn) {
    Advance();
    EXPECT_TRUE(Text().ActiveInHierarchy());
    EXPECT_NE(Words().find("sell"), std::string::npos) << Words();
    EXPECT_TRUE(Arrow().IsShown()) << "forced on";
    // The target has to change from the sell point to the next-level area at the win, so both ends
    // are checked.
    EXPECT_EQ(ArrowTarget(), "SellPoint");

    Win();
    EXPECT_FALSE(Text().ActiveInHierarchy());
    // With the force gone, the arrow being shown on the next line must come from the win itself.
    EXPECT_FALSE(Arrow().IsAlwaysActive());
    EXPECT_TRUE(Arrow().IsShown());
    EXPECT_EQ(ArrowTarget(), "NextLevelArea");
}

TEST_F(TutorialLevelsTest, ALevelWithoutTheTutorialControllerNeverShowsTheText) {
    Advance();
    Advance();
    // Two steps on from index 0, past both tutorial levels.
    EXPECT_EQ(game::LevelController::Instance()->CurrentLevelIndexRaw(), 2);
    EXPECT_FALSE(Text().ActiveInHierarchy());
    Win();
    // Another second of play, so that a text shown late would be caught too.
    game.Play(60);
    EXPECT_FALSE(Text().ActiveInHierarchy());
}

TEST_F(TutorialLevelsTest, TheLevelsDataPlaysTheHandsTapAtTheStart) {
    auto* hand = scene().FindComponent<game::CursorHandController>();
    // Stops the test here if there is no hand, since the lines below dereference it.
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsHandShown()) << "tapping over the joystick";
    // With the two frames of the constructor this makes 142, about 2.4 seconds, by which time the
    // routine must have ended by itself.
    game.Play(140);
    EXPECT_FALSE(hand->IsHandShown()) << "gone after its routine";
}

}  // namespace
