// The canvas burst and fill widgets: when a burst's images appear, fly and vanish and when it
// reports its end; the eased and the timed fill of a bar; and the burst's data checks.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "core/ui/UI_BurstController.h"
#include "core/ui/UI_BurstEntity.h"
#include "core/ui/UI_ProgressBarController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using D_Framework::EasingFunctionType;
using D_Framework::UI_BurstController;
using D_Framework::UI_ProgressBarController;
using platform::GameObject;
using platform::Vec2;

namespace widgets_probe {

// Notes the game time of each end of a burst it hears of.
class BurstListener final : public platform::Component {
public:
    // One entry for each call, so the size tells how often the burst reported its end as well as
    // when.
    std::vector<double> heard;
    void OnReached() { heard.push_back(GetTime().time); }
};
REGISTER_COMPONENT(BurstListener);

}  // namespace widgets_probe

namespace {

constexpr double FRAME = platform::Time::HEADLESS_DELTA_TIME;
// Rounds instead of truncating, since a quotient a hair under a whole number would lose a frame.
// The fill tests below count on a step of 1/60 s (6 x FRAME = a tenth), so 0.5 s gives 30 frames
// and 2 s gives 120.
int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }

constexpr const char* COIN = R"({ "root": { "name": "Coin", "components": [
  { "type": "RectTransform", "sizeDelta": [40, 40] }, { "type": "Image", "sprite": "Circle" }, { "type": "UI_BurstEntity" } ] } })";

// A canvas with a burst of eight coins from an area in its middle to a gold counter at the top
// right, the images living 1 +- 0.25 s, one setting of the entry given another value if asked;
// and another canvas.
std::string BurstScene(const std::string& changedKey = "", const std::string& changedValue = "") {
    // The values are raw JSON text: a string brings its own quotes, while null and numbers go
    // without, and a caller's changedValue must follow the same rule.
    std::vector<std::pair<std::string, std::string>> entry{
        {"pooledObject", R"("coin.json")"},     {"pooledAmount", "8"},           {"target", R"("Canvas/Gold")"},
        {"originBounds", R"("Canvas/Origin")"}, {"targetCanvas", R"("Canvas")"}, {"transitionTime", "1"},
        {"transitionTimeOffset", "0.25"}};
    std::vector<std::string> settings;
    for (auto& [key, value] : entry)
        settings.push_back(fmt::format(R"("{0}": {1})", key, key == changedKey ? changedValue : value));
    // Doubled braces print as single ones, and {0} takes the joined settings. The order of
    // objects, children and components matters: BurstDataTest expects the path to the burst's
    // entry by index.
    return fmt::format(R"({{ "objects": [ {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }} ], "children": [
      {{ "name": "Gold", "components": [ {{ "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "anchoredPosition": [-100, -100], "sizeDelta": [120, 60] }} ] }},
      {{ "name": "Origin", "components": [ {{ "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 200] }} ] }},
      {{ "name": "Burst", "components": [ {{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }},
        {{ "type": "UI_BurstController", "itemsToPool": [ {{ {0} }} ] }} ] }} ] }},
      {{ "name": "Other", "components": [ {{ "type": "Canvas" }} ] }} ] }})",
                       fmt::join(settings, ", "));
}

class CanvasWidgetsTest : public EngineTest {
protected:
    // Runs before the members are destroyed, so the shutdown still has the library and the folder;
    // left to the base class, it would come after both were gone.
    ~CanvasWidgetsTest() override { ShutDown(); }

    void Write(const std::string& file, const std::string& text) const { folder.Write(file, text); }
    // Writes both files first, as the library reads the folder when it loads. The text returned is
    // empty if neither loading nor the template check reported anything; the library stays in its
    // member so that a test can then fetch scene.json from it.
    std::string Load(const std::string& scene) {
        Write("coin.json", COIN);
        Write("scene.json", scene);
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        // The parameter hides the fixture's scene() method, hence this->.
        library->CheckTemplates(this->scene(), report);
        return report.ToString();
    }
    // The start of a report line: the file's path with forward slashes, then a colon and a space.
    std::string At(const std::string& file) const { return (folder / file).generic_string() + ": "; }

    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
};

// Runs one burst for two seconds and samples the images between frames. Positions are compared in
// canvas space, because the images, the gold counter and the origin area have different parents or
// anchors, so their anchored positions could not be compared directly.
TEST_F(CanvasWidgetsTest, ABurstShowsEveryImageInItsAreaFliesItToTheTargetAndHidesItWithinItsLife) {
    ASSERT_EQ(Load(BurstScene()), "");
    library->Get<platform::SceneTemplate>("scene.json")->LoadInto(scene());
    RunFrames(1);
    auto& burst = *scene().FindComponent<UI_BurstController>();
    auto& listener = scene().FindObject("Canvas")->AddComponent<widgets_probe::BurstListener>();
    burst.OnAllImagesReached.Add({&listener, &widgets_probe::BurstListener::OnReached});
    // The burst's own transform holds the pooled images as its children, one for each of the
    // pooledAmount of 8, and they wait there inactive.
    const platform::Transform& pool = burst.GetTransform();
    ASSERT_EQ(pool.ChildCount(), 8u);
    for (std::size_t i = 0; i < pool.ChildCount(); ++i) EXPECT_FALSE(pool.GetChild(i)->GetGameObject().ActiveSelf());

    const auto* gold = scene().FindObject("Gold")->GetComponent<platform::RectTransform>();
    const Vec2 goldCentre = gold->Layout().CanvasRect().Center();
    const auto* origin = scene().FindObject("Origin")->GetComponent<platform::RectTransform>();
    const platform::Rect area = origin->Layout().CanvasRect();

    // Taken before the call, so that the hiding times and the reported end below count from the
    // burst itself.
    const double start = time().time;
    burst.Burst(0);
    std::map<std::size_t, double> hiddenAt;
    std::map<std::size_t, float> distanceToGoldWhenHidden;
    std::vector<float> lastDistance(pool.ChildCount());
    // No frame runs between the burst and this loop, so the call itself must have activated and
    // placed the images.
    for (std::size_t i = 0; i < pool.ChildCount(); ++i) {
        const GameObject& coin = pool.GetChild(i)->GetGameObject();
        ASSERT_TRUE(coin.ActiveSelf());
        const Vec2 at = coin.GetComponent<platform::RectTransform>()->Layout().CanvasRect().Center();
        EXPECT_TRUE(area.Contains(at)) << "coin " << i << " appears in the origin area";
    }
    // Two seconds outlast the longest life of 1.25 s. The state is read before the frame runs, so
    // the first round still sees the images at their start.
    for (int frame = 0; frame < FramesOf(2); ++frame) {
        for (std::size_t i = 0; i < pool.ChildCount(); ++i) {
            const GameObject& coin = pool.GetChild(i)->GetGameObject();
            const Vec2 at = coin.GetComponent<platform::RectTransform>()->Layout().CanvasRect().Center();
            // Sampled only while the image is active, so the value left after it hides belongs to
            // the last frame it was shown.
            if (coin.ActiveSelf()) lastDistance[i] = glm::distance(at, goldCentre);
            // The contains check keeps the first hidden frame; without it, later rounds would
            // overwrite the time.
            if (!coin.ActiveSelf() && !hiddenAt.contains(i)) {
                hiddenAt[i] = time().time - start;
                distanceToGoldWhenHidden[i] = lastDistance[i];
            }
        }
        RunFrames(1);
    }
    // An image that never hid would have no entry, and the loop below would pass over it without a
    // failure.
    ASSERT_EQ(hiddenAt.size(), 8u);
    for (const auto& [i, at] : hiddenAt) {
        // Hidden in the first frame at or after its life of 0.75 to 1.25 s.
        EXPECT_GE(at, 0.75 - 1e-6) << "coin " << i;
        // Lives end between frames, so hiding may come up to one frame late. The lower bound needs
        // just a small allowance for rounding in the summed time.
        EXPECT_LT(at, 1.25 + FRAME) << "coin " << i;
        // Its last frame shown, it had all but one frame's way behind it.
        EXPECT_LT(distanceToGoldWhenHidden[i], 0.1f * glm::distance(Vec2(area.Center()), goldCentre)) << "coin " << i;
    }
    ASSERT_EQ(listener.heard.size(), 1u);
    // The end is reported once, at the longest life possible, 1 + 0.25 = 1.25 s, and not when the
    // last of these eight images happens to vanish. That is 75 frames, and the tolerance is far
    // below one frame, so a report a frame early or late fails.
    EXPECT_NEAR(listener.heard[0] - start, 1.25, 1e-6);
}

TEST_F(CanvasWidgetsTest, AnUnknownBurstIsReportedAndShowsNothing) {
    ASSERT_EQ(Load(BurstScene()), "");
    library->Get<platform::SceneTemplate>("scene.json")->LoadInto(scene());
    platform::LogCapture log;
    // The scene's itemsToPool has a single entry, so 0 is its one valid index and 1 is the first
    // past the end.
    scene().FindComponent<UI_BurstController>()->Burst(1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Burst has no burst 1"), 1);
    const platform::Transform& pool = scene().FindObject("Burst")->GetTransform();
    for (std::size_t i = 0; i < pool.ChildCount(); ++i) EXPECT_FALSE(pool.GetChild(i)->GetGameObject().ActiveSelf());
}

struct BurstDataCase {
    const char* name;
    const char* key;    // the entry's setting that is changed
    const char* value;  // to this
    // The report line after the entry's path, starting with the name of the setting at fault.
    std::string expected;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the bytes of the struct.
void PrintTo(const BurstDataCase& c, std::ostream* out) { *out << c.name; }

class BurstDataTest : public CanvasWidgetsTest, public testing::WithParamInterface<BurstDataCase> {};

TEST_P(BurstDataTest, IsReportedAtItsPlace) {
    // Needed by the case that pools an image without an entity, but written for each case; it must
    // be there before Load reads the folder.
    Write("plain.json", R"({ "root": { "name": "Plain", "components": [ { "type": "RectTransform" } ] } })");
    // Compares the whole report, so a second finding fails the test too. In the path, children/2
    // is Burst after Gold and Origin, and components/1 is its controller after the RectTransform.
    EXPECT_EQ(Load(BurstScene(GetParam().key, GetParam().value)),
              At("scene.json") + "/objects/0/children/2/components/1/itemsToPool/0/" + GetParam().expected + "\n");
}

// Each case spoils one setting and leaves the rest valid. An offset of 1.5 with a transitionTime
// of 1 would allow a life of 1 - 1.5 = -0.5 s. "Other" does name a canvas in the scene, but the
// target Gold lies under "Canvas".
const BurstDataCase burstDataCases[] = {
    {"NoTarget", "target", "null", "target: no target given"},
    {"NoOriginArea", "originBounds", "null", "originBounds: no origin area given"},
    {"ImageWithoutEntity", "pooledObject", R"("plain.json")",
     "pooledObject: the root of 'plain.json' has no UI_BurstEntity"},
    {"OffsetPastTheLife", "transitionTimeOffset", "1.5", "transitionTimeOffset: must lie between 0 and transitionTime"},
    {"AnotherCanvas", "targetCanvas", R"("Other")", "targetCanvas: is not the canvas of target"},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(Cases, BurstDataTest, testing::ValuesIn(burstDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgressBarTest : public EngineTest {
protected:
    ProgressBarTest() {
        GameObject& bar = scene().CreateObject("Bar");
        image = &bar.AddComponent<platform::Image>();
        image->fillMethod = platform::FillMethod::Horizontal;
        image->SetFillAmount(0);
        controller = &bar.AddComponent<UI_ProgressBarController>();
        // Set before the first frame runs, so the controller has its image from then on.
        controller->fillImage = image;
        RunFrames(1);
    }
    // Counts the routines of the whole scene. The fixture creates nothing but the bar, so the
    // tests read 0 as "no fill is running".
    std::size_t Routines() { return scene().Routines().RunningCount(); }

    // Plain pointers to components that belong to the bar's object in the scene; the fixture does
    // not free them.
    platform::Image* image;
    UI_ProgressBarController* controller;
};

TEST_F(ProgressBarTest, AnEasedFillCoversItsShareOfTheWayLeftEachFrameUntilItIsCloseEnough) {
    controller->fillSpeed = 6;
    controller->SetFillRate(1, false);
    EXPECT_EQ(image->FillAmount(), 0) << "setting the target alone does not move the bar";
    // With false as the first argument the pace comes from fillSpeed: the duration of 0 does not
    // finish the fill at once, as it does for a timed one.
    controller->Fill(false, 0, EasingFunctionType::Linear);
    // Each frame covers fillSpeed x frame time = a tenth of the way left.
    EXPECT_NEAR(image->FillAmount(), 0.1f, 1e-5f) << "the first step runs inside the call";
    RunFrames(1);
    // The second step takes a tenth of the 0.9 left: 0.1 + 0.09 = 0.19. The way left shrinks by a
    // factor of 0.9 per frame, so it nears zero without reaching it, and the fill needs a distance
    // at which to stop.
    EXPECT_NEAR(image->FillAmount(), 0.19f, 1e-5f);
    RunFrames(FramesOf(2));
    EXPECT_LE(1 - image->FillAmount(), UI_ProgressBarController::FILL_PRECISION_DELTA);
    EXPECT_GT(1 - image->FillAmount(), 0) << "it stops within reach, without snapping to the target";
    EXPECT_EQ(Routines(), 0u);

    // Already within reach: nothing changes and the routine ends at once.
    image->SetFillAmount(0.497f);
    controller->SetFillRate(0.5f, false);
    controller->Fill(false, 0, EasingFunctionType::Linear);
    EXPECT_EQ(image->FillAmount(), 0.497f);
    EXPECT_EQ(Routines(), 0u);

    // Passing true draws the value without a call to Fill.
    controller->SetFillRate(0.25f, true);
    EXPECT_EQ(image->FillAmount(), 0.25f) << "a forced fill shows the target at once";
}

TEST_F(ProgressBarTest, ATimedFillFollowsItsEasingAndEndsOnTheTarget) {
    struct Case {
        EasingFunctionType easing;
        float atHalfTime;
    };
    // Half the time raised to the first, second and third power gives 0.5, 0.25 and 0.125. The
    // cast value 9 is expected to run like Linear.
    for (const Case& c : {Case{EasingFunctionType::Linear, 0.5f}, Case{EasingFunctionType::Quadratic, 0.25f},
                          Case{EasingFunctionType::Qubic, 0.125f}, Case{static_cast<EasingFunctionType>(9), 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        // The previous case left the bar full, so each one starts again from empty.
        image->SetFillAmount(0);
        controller->SetFillRate(1, false);
        controller->Fill(true, 1, c.easing);
        EXPECT_EQ(image->FillAmount(), 0) << "the first step stands at the start";
        RunFrames(FramesOf(0.5));
        EXPECT_NEAR(image->FillAmount(), c.atHalfTime, 1e-5f);
        RunFrames(FramesOf(0.5));
        // An exact comparison: the last step must land on the target itself, not on a rounded sum
        // near it, and the routine must be over in that same frame.
        EXPECT_EQ(image->FillAmount(), 1);
        EXPECT_EQ(Routines(), 0u);
    }
}

TEST_F(ProgressBarTest, ATimedFillOfNoTimeSetsTheTargetAtOnceAndANewFillReplacesARunningOne) {
    controller->SetFillRate(0.8f, false);
    // A duration of zero has no share of time to compute, so the target is set and the routine
    // ended inside the call.
    controller->Fill(true, 0, EasingFunctionType::Quadratic);
    EXPECT_EQ(image->FillAmount(), 0.8f);
    EXPECT_EQ(Routines(), 0u);

    controller->SetFillRate(0, false);
    controller->Fill(true, 10, EasingFunctionType::Linear);
    RunFrames(FramesOf(1));
    // After 1 of 10 s a tenth of the way from 0.8 to 0 is done: 0.8 - 0.08 = 0.72.
    EXPECT_NEAR(image->FillAmount(), 0.72f, 1e-4f);
    controller->SetFillRate(1, false);
    controller->Fill(true, 0, EasingFunctionType::Linear);
    // Gives the replaced fill a frame in which it would pull the bar back to about 0.72 if it were
    // still running; it would then be counted below as well.
    RunFrames(1);
    EXPECT_EQ(image->FillAmount(), 1) << "the slow fill toward 0 no longer runs";
    EXPECT_EQ(Routines(), 0u);
}

}  // namespace
