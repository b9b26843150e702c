/*
 * Checks the canvas elements that stand over points of the world: how a world point becomes an
 * anchored position, how an element trails a moving target, and what the capacity and level bars
 * show for given counts. The tests build elements on the shared canvas stage, set their fields in
 * a callback, and then drive them by direct calls, by events on the bus, or by running frames.
 * Event and call results are read at once, while trailing needs frames, because a step heads for
 * the aim taken after the step before it.
 */
#include "CanvasStage.h"

#include "core/events/EventController.h"
#include "platform/core/DataReport.h"
#include "platform/tween/Ease.h"
#include "platform/ui/TextLabel.h"
#include "presentation/CapacityProgressBar.h"
#include "presentation/FullPopup.h"
#include "presentation/LevelProgressBar.h"
#include "presentation/UIController.h"
#include "presentation/WorldUIObjectBase.h"

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using D_Framework::Events::EventController;
using D_Framework::Events::GameSequenceStartedData;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::ObservedEventType;
using game::CapacityProgressBar;
using game::FullPopup;
using game::LevelProgressBar;
using platform::Vec2;
using platform::Vec3;

namespace {

// Compares in canvas units. Tests that let a trail settle pass a looser tolerance, since the
// element closes in on its target rather than landing on it.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// The base alone, with no behaviour of its own.
class AnchoredElement final : public game::WorldUIObjectBase {};

// One row of the conversion table; the expected point already includes the offset. At depth 20 the
// view reaches twice as far as at depth 10, 20 down and 11.25 to the side, so {-11.25, -20, 20} is
// the bottom left corner.
struct ConversionCase {
    std::string name;
    int screenWidth, screenHeight;
    Vec3 world;
    Vec2 offset;
    Vec2 expected;  // canvas units from the canvas centre
};
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

// The stage is already a test fixture, so only the parameter interface is added;
// testing::TestWithParam would bring in a second testing::Test base.
class WorldPositionTest : public CanvasStage, public testing::WithParamInterface<ConversionCase> {};

TEST_P(WorldPositionTest, IsTheProjectedPointFromTheCanvasCentrePlusTheOffset) {
    const ConversionCase& c = GetParam();
    engine->SetScreenSize(c.screenWidth, c.screenHeight);
    auto& element = MakeElement<AnchoredElement>([&](AnchoredElement& e) { e.worldPositionOffset = c.offset; });
    auto& rect = *element.GetComponent<platform::RectTransform>();
    // A start away from every expected point shows both mistakes: a query that moves the element,
    // and a move that adds to the old place instead of replacing it.
    rect.SetAnchoredPosition({7, 7});

    ExpectNear(element.GetPosition(c.world), c.expected, "GetPosition");
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(7, 7)) << "asking does not move the element";
    element.SetPosition(c.world);
    ExpectNear(rect.AnchoredPosition(), c.expected, "SetPosition");
}

// On 540x960 the canvas is 1080x1920 units. At depth 10 the view reaches 10 up and, at the
// aspect 540/960, 5.625 to the side. On 960x960 the canvas scale is the geometric mean of
// 960/1080 and 960/1920, 2/3, so the canvas is 1440 units square; 5 of 10 to the side is half way
// to the edge, 360 units.
INSTANTIATE_TEST_SUITE_P(Table, WorldPositionTest,
                         testing::Values(ConversionCase{"Centre", 540, 960, {0, 0, 10}, {0, 0}, {0, 0}},
                                         ConversionCase{"TopEdge", 540, 960, {0, 10, 10}, {0, 0}, {0, 960}},
                                         ConversionCase{"RightEdge", 540, 960, {5.625f, 0, 10}, {0, 0}, {540, 0}},
                                         ConversionCase{
                                             "BottomLeftCorner", 540, 960, {-11.25f, -20, 20}, {0, 0}, {-540, -960}},
                                         ConversionCase{"OffsetAdded", 540, 960, {0, 5, 10}, {10, -20}, {10, 460}},
                                         ConversionCase{"SquareScreen", 960, 960, {5, 0, 10}, {0, 0}, {360, 0}}),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

using WorldUIObjectTest = CanvasStage;

TEST_F(WorldUIObjectTest, WithoutAMainCameraTheElementStaysWhereItIs) {
    scene().FindObject("Camera")->SetActive(false);
    auto& element = MakeElement<AnchoredElement>();
    element.GetComponent<platform::RectTransform>()->SetAnchoredPosition({3, 4});
    // With a camera this point would be the canvas centre, (0, 0), so staying at (3, 4) shows that
    // neither call converted anything.
    element.SetPosition({0, 0, 10});
    EXPECT_EQ(element.GetPosition({0, 0, 10}), Vec2(3, 4));
}

// How far the trailing element gets in one 1/60 s frame: the default ease of the 1 s trail.
const float ONE_FRAME_SHARE = platform::EvaluateEase(platform::DEFAULT_EASE, 1.0f / 60);

TEST_F(WorldUIObjectTest, TheFullPopupTrailsItsTargetFromWhereTheLayoutPutIt) {
    platform::Transform& target = MakeTarget({0, 5, 10});  // at (0, 480)
    auto& popup = MakeElement<FullPopup>([&](FullPopup& p) { p.target = &target; });
    auto& rect = *popup.GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 0)) << "it does not jump to the target";

    RunFrames(1);
    ExpectNear(rect.AnchoredPosition(), {0, 480 * ONE_FRAME_SHARE}, "one frame's share of the way");
    // The aim is taken after each step, so the first step after a move still heads for the old
    // place (straight up), the next one for the new.
    target.SetPosition({5.625f, 0, 10});  // to (540, 0)
    RunFrames(2);
    // Of the two steps the first adds nothing to x, so x holds one share of 540. The height is
    // left out, as the earlier steps have already moved it.
    EXPECT_NEAR(rect.AnchoredPosition().x, 540 * ONE_FRAME_SHARE, 1e-3f) << "re-aimed at the new place";
    RunFrames(600);
    ExpectNear(rect.AnchoredPosition(), {540, 0}, "settled on the still target", 0.01f);
    // Re-aiming goes on with one tween; a further one for each frame would show here as a higher
    // count.
    EXPECT_EQ(tweens().ActiveCount(), 1u) << "the trail never completes while the target lives";
}

class CapacityBarTest : public CanvasStage {
protected:
    CapacityBarTest() {
        bar = &MakeCapacityBar();
        scene().CreateObject("HUD").AddComponent<game::UIController>().levelPanel.capacityProgressBar = bar;
    }
    // Sprites and fonts that all differ, so a swap of any two shows.
    CapacityProgressBar& MakeCapacityBar() {
        return MakeBar<CapacityProgressBar>([&](CapacityProgressBar& b) {
            b.target = &saucer;
            b.capacityProgressBarText = &b.GetGameObject().AddComponent<platform::TextLabel>();
            b.defaultBodySprite = "RoundedRect";
            b.fullBodySprite = "Square";
            b.defaultFillSprite = "Circle";
            b.fullFillSprite = "Star";
            b.defaultTextAsset = "DejaVuSans";
            b.fullTextAsset = "DejaVuSerif-Bold";
        });
    }
    static void AnnounceCargo(int count, int maxCount) {
        EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged,
                                      GrabbedItemCountChangedData{count, maxCount});
    }

    // Member initialisers run before the constructor's body, so the saucer exists when the body
    // makes a bar that targets it.
    platform::Transform& saucer = MakeTarget({0, 5, 10});
    CapacityProgressBar* bar = nullptr;
};

TEST_F(CapacityBarTest, ShowsTheCargoAsTheBusAnnouncesIt) {
    struct Case {
        int count, maxCount;
        bool inverted;
        float scale;
        std::string text, body, fill, font;
        float targetProgress;
    };
    // The rows run in this order on one bar, so 3 of 8 after the two full rows also shows the
    // sprites and font changing back. Inverted, 4 of 5 aims at 1 - 0.8 = 0.2. An overfull cargo is
    // not capped: 7 of 5 aims at 1.4.
    const Case cases[] = {
        {1, 5, false, 1, "1/5", "RoundedRect", "Circle", "DejaVuSans", 0.2f},
        {0, 5, false, 0, "0/5", "RoundedRect", "Circle", "DejaVuSans", 0},
        {4, 5, true, 1, "4/5", "RoundedRect", "Circle", "DejaVuSans", 0.2f},
        {5, 5, false, 1, "FULL", "Square", "Star", "DejaVuSerif-Bold", 1},
        {7, 5, false, 1, "FULL", "Square", "Star", "DejaVuSerif-Bold", 1.4f},
        {3, 8, false, 1, "3/8", "RoundedRect", "Circle", "DejaVuSans", 0.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.maxCount));
        // Set before the announcement, because the target progress is worked out when the count
        // arrives.
        bar->invertProgress = c.inverted;
        AnnounceCargo(c.count, c.maxCount);
        EXPECT_EQ(bar->GetTransform().LocalScale(), Vec3(c.scale)) << "the bar with its text";
        EXPECT_EQ(bar->capacityProgressBarText->Text(), c.text);
        EXPECT_EQ(bar->capacityProgressBarText->font, c.font);
        EXPECT_EQ(bar->outlineImage->sprite, c.body);
        EXPECT_EQ(bar->fillImage->sprite, c.fill);
        EXPECT_FLOAT_EQ(bar->targetProgress, c.targetProgress);
        EXPECT_EQ(bar->CurrentProgress(), c.count);
    }
}

TEST_F(CapacityBarTest, PlacesItselfOnTheSaucerWhenTheGameStartsAndTrailsItFromThen) {
    auto& rect = *bar->GetComponent<platform::RectTransform>();
    RunFrames(3);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 0)) << "no trailing before the game starts";

    EventController::TriggerEvent(ObservedEventType::GameSequenceStarted, GameSequenceStartedData{{}, {}});
    ExpectNear(rect.AnchoredPosition(), {0, 480}, "at once on the saucer");
    saucer.SetPosition({-5.625f, 5, 10});  // to (-540, 480); the first step still heads for the start
    // The bar already stands at (0, 480), so the first step moves it nowhere and the second covers
    // one share of the 540 units. Both places share the height 480, so here x and y can both be
    // compared.
    RunFrames(2);
    ExpectNear(rect.AnchoredPosition(), {-540 * ONE_FRAME_SHARE, 480}, "a frame's share of the way behind it");
    RunFrames(600);
    ExpectNear(rect.AnchoredPosition(), {-540, 480}, "on the saucer once it stands still", 0.01f);
}

TEST_F(CapacityBarTest, DataNamesItsPartsAndKnownSpritesAndFonts) {
    // Each row spoils a bar that is otherwise complete. The first row changes nothing and expects
    // no error, which shows that the other rows' errors come from their own change.
    struct Case {
        const char* name;
        void (*spoil)(CapacityProgressBar&);
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"complete", [](CapacityProgressBar&) {}, {}},
        {"no target", [](CapacityProgressBar& b) { b.target = {}; }, {"/c/target"}},
        {"no text", [](CapacityProgressBar& b) { b.capacityProgressBarText = {}; }, {"/c/capacityProgressBarText"}},
        {"no images",
         [](CapacityProgressBar& b) {
             b.fillImage = {};
             b.outlineImage = {};
         },
         {"/c/fillImage", "/c/outlineImage"}},
        {"unknown sprite", [](CapacityProgressBar& b) { b.fullFillSprite = "Bar"; }, {"/c/fullFillSprite"}},
        {"unknown font", [](CapacityProgressBar& b) { b.defaultTextAsset = "Comic"; }, {"/c/defaultTextAsset"}},
        {"negative speed", [](CapacityProgressBar& b) { b.fillSpeed = -1; }, {"/c/fillSpeed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapacityProgressBar& spoilt = MakeCapacityBar();
        c.spoil(spoilt);
        platform::DataReport report;
        platform::DataIssues issues{report, "main.json", "/c"};
        spoilt.CheckData(issues);
        std::vector<std::string> paths;
        for (const platform::DataError& error : report.Errors()) paths.push_back(error.path);
        // The whole list is compared, so an extra error fails as well, and the two images must be
        // reported in this order.
        EXPECT_EQ(paths, c.paths) << report.ToString();
    }
}

TEST_F(WorldUIObjectTest, TheLevelBarShowsTheScoreAndTheLevelsCountedFromOne) {
    auto& bar = MakeBar<LevelProgressBar>([&](LevelProgressBar& b) {
        b.levelProgressBarText = &MakeText(b.GetGameObject(), "Score");
        b.leftLevelBadgeText = &MakeText(b.GetGameObject(), "Left");
        b.rightLevelBadgeText = &MakeText(b.GetGameObject(), "Right");
    });
    bar.UpdateLevelProgress(3, 12);
    EXPECT_EQ(bar.levelProgressBarText->Text(), "3/12");
    EXPECT_FLOAT_EQ(bar.targetProgress, 0.25f);
    bar.invertProgress = true;
    bar.UpdateLevelProgress(3, 12);
    EXPECT_FLOAT_EQ(bar.targetProgress, 0.75f);
    // Put back before the next update, as a full bar would aim at 0 when inverted. There 7 of 4 is
    // cut to 4 of 4, unlike the capacity bar, which keeps its surplus.
    bar.invertProgress = false;
    bar.UpdateLevelProgress(7, 4);
    EXPECT_EQ(bar.levelProgressBarText->Text(), "4/4") << "a won level's further points stay off the bar";
    EXPECT_FLOAT_EQ(bar.targetProgress, 1.0f);

    // Level indexes start at 0: the left badge shows index + 1 and the right one index + 2, so 4
    // gives 5 and 6.
    for (const auto& [index, left, right] : {std::tuple{0, "1", "2"}, std::tuple{4, "5", "6"}}) {
        bar.UpdateLevelBadges(index);
        EXPECT_EQ(bar.leftLevelBadgeText->Text(), left) << index;
        EXPECT_EQ(bar.rightLevelBadgeText->Text(), right) << index;
    }
}

}  // namespace
