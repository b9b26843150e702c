/*
 * Runs the shipped data and main scene in a test engine and checks the grab bars, the capacity bar
 * and the money popups as the game itself sets them up. The fixture loads the library, builds the
 * scene and runs one frame before each test body, so the first announcements have already been
 * made. The bodies then draw elements from the pool by type or announce cargo on the event bus,
 * run frames, and read the result from scales, label texts and anchored positions.
 */
#include "support/EngineTest.h"

#include "core/events/EventController.h"
#include "core/pools/PoolController.h"
#include "game/LevelController.h"
#include "game/MainScene.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CapacityProgressBar.h"
#include "presentation/GrabProgressBar.h"
#include "presentation/MoneyPopup.h"
#include "world/GrabbableObject.h"

#include <algorithm>
#include <memory>
#include <vector>

using D_Framework::PoolController;
using D_Framework::PooledObjectType;
using D_Framework::Events::EventController;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using game::CapacityProgressBar;
using game::GrabProgressBar;
using game::MoneyPopup;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// The game's own scene, in a fresh store, after its first frame.
class ShippedBarsTest : public EngineTest {
protected:
    ShippedBarsTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/data", report);
        game::LoadMainScene(*library, scene());
        EXPECT_TRUE(report.Ok()) << report.ToString();
        RunFrames(1);
    }
    static PoolController& Pools() {
        PoolController* pools = PoolController::Instance();
        EXPECT_NE(pools, nullptr);
        return *pools;
    }
    // An element taken stays out of the pool, so two calls in a row must give two different ones;
    // the popup test relies on that.
    template <class T>
    T& Take(PooledObjectType type) {
        GameObject* element = Pools().GetPooledElement(type);
        EXPECT_NE(element, nullptr);
        return *element->GetComponent<T>();
    }

    std::unique_ptr<platform::AssetLibrary> library;
};

// The animals of the shipped level with the most of them.
std::size_t LargestHerd(platform::Scene& scene) {
    const auto* levels = game::LevelController::Instance();
    EXPECT_NE(levels, nullptr);
    std::vector<platform::AssetRef<platform::SceneTemplate>> templates = levels->tutorialLevelTemplates;
    templates.insert(templates.end(), levels->levelTemplates.begin(), levels->levelTemplates.end());
    std::size_t largest = 0;
    for (const auto& level : templates) {
        // The start index is read anew for each level, so objects that a destroyed level may still
        // have in the list are not counted for the next one. The count relies on Instantiate
        // adding its objects at the end of the list.
        const std::size_t before = scene.Objects().size();
        GameObject& root = level->Instantiate(scene, Vec3{0, -100, 0});
        std::size_t herd = 0;
        for (std::size_t i = before; i < scene.Objects().size(); ++i)
            if (scene.Objects()[i]->GetComponent<game::GrabbableObject>()) ++herd;
        largest = std::max(largest, herd);
        scene.Destroy(root);
    }
    return largest;
}

TEST_F(ShippedBarsTest, GrabBarsComeFromAPoolOnTheHudForTheLargestLevel) {
    platform::LogCapture log;
    std::vector<GrabProgressBar*> bars;
    // Drains the pool: the loop ends at the first null, and that one failing request is what logs
    // the error counted below. The capture above must therefore exist before the first request.
    for (GameObject* element; (element = Pools().GetPooledElement(PooledObjectType::GrabProgressBar));)
        bars.push_back(element->GetComponent<GrabProgressBar>());
    const std::size_t herd = LargestHerd(scene());
    // With a herd of 0 the next check would pass for any pool; a herd of 12 would ask for 24 bars.
    EXPECT_GT(herd, 0u);
    // The level that is won keeps its animals, bars and all, while the next one comes in.
    EXPECT_GE(bars.size(), 2 * herd);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Pool 1 (GrabProgressBar)"), 1) << "once, when it runs dry";

    const platform::Canvas* hud = scene().FindObject("HUD")->GetComponent<platform::Canvas>();
    ASSERT_NE(hud, nullptr);
    for (GrabProgressBar* bar : bars) {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(platform::Canvas::Of(bar->GetGameObject()), hud);
        EXPECT_EQ(bar->fillImage->GetTransform().LocalScale(), Vec3(0)) << "hidden until a grab shows it";
        EXPECT_EQ(bar->FollowTarget(), nullptr);
    }
}

TEST_F(ShippedBarsTest, TheCapacityBarIsHiddenUntilTheCargoHoldsSomething) {
    auto& bar = *scene().FindObject("CapacityBar")->GetComponent<CapacityProgressBar>();
    EXPECT_EQ(bar.GetTransform().LocalScale(), Vec3(0)) << "the empty cargo announced at the start";
    // The bar gets no direct call: the bus event alone must turn its scale from 0 to 1 and write
    // count and maximum as the text.
    EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged, GrabbedItemCountChangedData{1, 3});
    EXPECT_EQ(bar.GetTransform().LocalScale(), Vec3(1));
    EXPECT_EQ(bar.capacityProgressBarText->Text(), "1/3");
}

TEST_F(ShippedBarsTest, TwoMoneyPopupsFlyAndFadeEachOnItsOwnAndGoBackToThePool) {
    MoneyPopup& first = Take<MoneyPopup>(PooledObjectType::MoneyPopup);
    MoneyPopup& second = Take<MoneyPopup>(PooledObjectType::MoneyPopup);
    ASSERT_NE(&first, &second);
    const float flight = first.transitionData.transitionDuration;
    const float fade = first.fadeTransitionData.transitionDuration;
    const float endAlpha = first.fadeTransitionData.endValue;
    const Vec2 rise = first.transitionData.endValue;
    second.transitionData.transitionDuration = 2 * flight;  // so each ends on its own
    second.fadeTransitionData.transitionDuration = 2 * fade;

    const Vec3 saucer = scene().FindObject("Saucer")->GetTransform().Position();
    struct Launched {
        MoneyPopup& popup;
        Vec3 where;
        int value;
        Vec2 start{0};
    };
    Launched launched[] = {{first, saucer, 5}, {second, saucer + Vec3{2, 0, 1}, 12}};
    for (Launched& l : launched) {
        l.popup.SetPosition(l.where);
        l.popup.ResetPopupState();
        l.popup.SetTextValue(l.value);
        l.popup.Launch();
        // Taken after Launch and before any frame runs, so it is the point the rise is added to.
        l.start = l.popup.GetComponent<platform::RectTransform>()->AnchoredPosition();
    }
    EXPECT_NE(launched[0].start, launched[1].start);
    EXPECT_EQ(first.GetComponent<platform::TextLabel>()->Text(), "+5$");
    EXPECT_EQ(second.GetComponent<platform::TextLabel>()->Text(), "+12$");

    // Half the flight at 60 frames a second. The cast drops a part frame, so the elapsed time is
    // worked out again from the whole count: a flight of 0.75 s gives 22 frames and 0.367 s, not
    // 0.375 s.
    const int halfFlight = static_cast<int>(flight * 30);
    RunFrames(halfFlight);
    const float elapsed = static_cast<float>(halfFlight) / 60;
    for (int i = 0; i < 2; ++i) {
        const Launched& l = launched[i];
        const float scale = static_cast<float>(i + 1);  // the second runs twice as long
        const float moved = platform::EvaluateEase(platform::DEFAULT_EASE, elapsed / (flight * scale));
        const Vec2 at = l.popup.GetComponent<platform::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(at.x, l.start.x + rise.x * moved, 0.01f) << i;
        EXPECT_NEAR(at.y, l.start.y + rise.y * moved, 0.01f) << i;
        // The fade has its own duration and ease. Half way through it OutCubic gives 0.875, so an
        // end alpha of 0 would leave 0.125 at that moment.
        const float faded = platform::EvaluateEase(platform::Ease::OutCubic, elapsed / (fade * scale));
        EXPECT_NEAR(l.popup.GetComponent<platform::TextLabel>()->Color().a, 1 + (endAlpha - 1) * faded, 1e-4f) << i;
    }

    // The count comes to one frame past the first flight: for 1 s, 30 frames are done and 31
    // follow, 61 in all. The next run of 60 makes 121, one past the second popup's 2 s.
    RunFrames(static_cast<int>(flight * 60) - halfFlight + 1);
    EXPECT_FALSE(first.GetGameObject().ActiveSelf()) << "back in the pool";
    EXPECT_TRUE(second.GetGameObject().ActiveSelf()) << "still flying";
    RunFrames(static_cast<int>(flight * 60));
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
    // The popup is inactive by now but keeps the place and alpha its tweens ended on, until the
    // reset below.
    const Vec2 landed = second.GetComponent<platform::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(landed.y, launched[1].start.y + rise.y, 0.01f);
    EXPECT_NEAR(second.GetComponent<platform::TextLabel>()->Color().a, endAlpha, 1e-4f);

    // Taken again, a popup starts opaque.
    second.ResetPopupState();
    EXPECT_EQ(second.GetComponent<platform::TextLabel>()->Color().a, 1);
}

}  // namespace
