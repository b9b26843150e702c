// The saucer's feedback: the direction arrow's reactions, the beam that reaches down and draws
// in, and the squash as objects arrive.
#include "support/EngineTest.h"
#include "support/GameStats.h"
#include "support/SaucerRig.h"

#include "core/events/EventController.h"
#include "platform/core/DataReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "saucer/SaucerArrowController.h"
#include "saucer/SaucerRayScaleController.h"
#include "saucer/SaucerScaleJumpController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using D_Framework::Events::EventController;
using D_Framework::Events::GrabbedItemCountChangedData;
using D_Framework::Events::LevelInitializedData;
using D_Framework::Events::ObservedEventType;
using game::SaucerArrowController;
using game::SaucerRayScaleController;
using game::SaucerScaleJumpController;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

// Tables whose cheapest next step costs 10 (beam radius); each stat has one more level.
StatTables OpenTables() {
    // Each row is a stat's value and the price of the step to the next row; -1 marks a last row
    // with no step to buy. The cheapest of the four prices is 10, so 9 gold is just short and 10
    // just enough.
    return {.beamRadius = {{1, 10}, {2, -1}},
            .speed = {{1, 20}, {2, -1}},
            .capacity = {{3, 30}, {4, -1}},
            .grabSpeed = {{1, 40}, {2, -1}}};
}

// One thing that happens to the arrow.
struct Step {
    // Cargo reads a as the count and b as the maximum, and Gold reads a as the change; the other
    // kinds ignore both.
    enum Kind { Level, ForcedLevel, Cargo, Won, Gold, UpgradeFilled, Hide } kind;
    int a = 0;
    int b = 0;
};

struct ArrowCase {
    const char* name;
    std::vector<Step> steps;
    bool shown;
    const char* target;  // the name of the object pointed at
    StatTables tables = OpenTables();
};

// The arrow, a saucer to point from and one level's three points; each new level moves them on.
class ArrowTest : public EngineTest {
protected:
    void Make(const StatTables& tables) {
        stats = &AddGameStats(scene(), tables);
        saucer = &scene().CreateObject("Saucer").GetTransform();
        saucer->SetPosition({0, 3, 0});
        GameObject& object = scene().CreateObject("Arrow");
        // The object is off while its model and fields are put in place, so the controller wakes
        // with a renderer below it and a saucer to point from. Added to an active object, it could
        // wake before saucerParent is set.
        object.SetActive(false);
        scene().CreateObject("Model", &object.GetTransform()).AddComponent<platform::MeshRenderer>();
        arrow = &object.AddComponent<SaucerArrowController>();
        arrow->saucerParent = saucer;
        arrow->rotationCorrection = {0, 180, 0};
        object.SetActive(true);
        RunFrames(1);
    }
    Transform& Point(const char* name, Vec3 position) {
        Transform& point = scene().CreateObject(name).GetTransform();
        point.SetPosition(position);
        return point;
    }
    void StartLevel(bool forced) {
        // The first level stands at z = 0 and the next at z = 20, with its sell point at (6, 0,
        // 25). The points of earlier levels stay in the scene, while the members move on to the
        // newest ones.
        const Vec3 along{0, 0, 20.0f * levels++};
        Transform& root = Point("Level", along);
        sell = &Point("SellPoint", along + Vec3{6, 0, 5});
        upgrade = &Point("UpgradePoint", along + Vec3{-6, 0, 5});
        next = &Point("NextLevelArea", along + Vec3{0, 0, 8});
        // The next-level area is not among the arguments; Apply hands it over later, with the
        // LevelWon event.
        EventController::TriggerEvent(ObservedEventType::LevelInitialized,
                                      LevelInitializedData(&root, sell, upgrade, forced));
    }
    void Apply(const Step& step) {
        switch (step.kind) {
            case Step::Level: return StartLevel(false);
            case Step::ForcedLevel: return StartLevel(true);
            case Step::Cargo:
                return EventController::TriggerEvent(ObservedEventType::GrabbedItemCountChanged,
                                                     GrabbedItemCountChangedData(step.a, step.b));
            case Step::Won:
                return EventController::TriggerEvent(ObservedEventType::LevelWon, platform::Ref<Transform>(next));
            case Step::Gold: ASSERT_TRUE(stats->TryChangeGoldCount(step.a)); return;
            case Step::UpgradeFilled: return EventController::TriggerEvent(ObservedEventType::UpgradeAreaToggled, true);
            case Step::Hide: return arrow->ToggleSelf(false);
        }
    }
    std::string TargetName() const {
        return arrow->PointingTarget() ? arrow->PointingTarget()->GetGameObject().Name() : "none";
    }

    game::GameStatsController* stats = nullptr;
    Transform* saucer = nullptr;
    SaucerArrowController* arrow = nullptr;
    Transform* sell = nullptr;
    Transform* upgrade = nullptr;
    Transform* next = nullptr;
    int levels = 0;
};

TEST_F(ArrowTest, ReactsToTheGameAsItsTableSays) {
    using S = Step;
    StatTables oneMaxed = OpenTables();
    oneMaxed.capacity = {{3, -1}};  // at its top level: MinUpgradePrice reads -1
    StatTables allMaxed{};          // every stat at its top level
    // Steps run from left to right, and their order is part of the case: a won level followed by
    // 10 gold keeps pointing at NextLevelArea, while 10 gold followed by a filled upgrade area
    // points at SellPoint or hides, depending on whether the cargo is full. The maxed tables guard
    // the -1 price: read as a real price, it would be the minimum, and 0 gold would already reach
    // it.
    const std::vector<ArrowCase> cases = {
        {"nothing to show at the start", {{S::Level}}, false, "SellPoint"},
        {"a full cargo points at the sell area", {{S::Level}, {S::Cargo, 3, 3}}, true, "SellPoint"},
        {"room again hides it, the target stays", {{S::Level}, {S::Cargo, 3, 3}, {S::Cargo, 2, 3}}, false, "SellPoint"},
        {"a won level points at the next-level area", {{S::Level}, {S::Won}}, true, "NextLevelArea"},
        {"after the win every cargo update keeps it there",
         {{S::Level}, {S::Won}, {S::Cargo, 1, 3}, {S::Cargo, 3, 3}},
         true,
         "NextLevelArea"},
        {"gold short of the cheapest price guides nowhere", {{S::Level}, {S::Cargo, 0, 3}, {S::Gold, 9}}, false,
         "SellPoint"},
        {"gold reaching the cheapest price points at the upgrade area",
         {{S::Level}, {S::Cargo, 0, 3}, {S::Gold, 10}},
         true,
         "UpgradePoint"},
        {"the guidance holds through cargo updates", {{S::Level}, {S::Gold, 10}, {S::Cargo, 1, 3}}, true,
         "UpgradePoint"},
        {"the upgrade area filled while full points at the sell area",
         {{S::Level}, {S::Gold, 10}, {S::Cargo, 3, 3}, {S::UpgradeFilled}},
         true,
         "SellPoint"},
        {"the upgrade area filled while not full hides it on the upgrade area",
         {{S::Level}, {S::Cargo, 1, 3}, {S::Gold, 10}, {S::UpgradeFilled}},
         false,
         "UpgradePoint"},
        {"the upgrade area filled after the win points at the next level",
         {{S::Level}, {S::Cargo, 1, 3}, {S::Gold, 10}, {S::Won}, {S::UpgradeFilled}},
         true,
         "NextLevelArea"},
        {"the upgrade area filled unguided changes nothing", {{S::Level}, {S::Cargo, 1, 3}, {S::UpgradeFilled}}, false,
         "SellPoint"},
        {"a won level takes no upgrade guidance", {{S::Level}, {S::Won}, {S::Gold, 10}}, true, "NextLevelArea"},
        {"once completed, later levels are never guided to the upgrade area",
         {{S::Level}, {S::Gold, 10}, {S::UpgradeFilled}, {S::Level}, {S::Cargo, 0, 3}, {S::Gold, 10}},
         false,
         "SellPoint"},
        {"a forced arrow stays shown when asked to hide", {{S::ForcedLevel}, {S::Cargo, 1, 3}, {S::Hide}}, true,
         "SellPoint"},
        {"the next level takes the force off again", {{S::ForcedLevel}, {S::Level}, {S::Hide}}, false, "SellPoint"},
        {"a maxed stat does not make 0 gold enough", {{S::Level}, {S::Cargo, 0, 3}, {S::Gold, 0}}, false, "SellPoint",
         oneMaxed},
        {"a maxed stat leaves the others to guide by", {{S::Level}, {S::Cargo, 0, 3}, {S::Gold, 10}}, true,
         "UpgradePoint", oneMaxed},
        {"with every stat maxed nothing guides there", {{S::Level}, {S::Cargo, 0, 3}, {S::Gold, 1000}}, false,
         "SellPoint", allMaxed},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine, and with it a new scene, so completed guidance or a forced
        // arrow cannot carry over. The pointers held by the fixture belong to the old scene until
        // Make and the case's first step, which always starts a level, have set them again.
        engine.emplace();
        levels = 0;
        Make(c.tables);
        for (const Step& step : c.steps) Apply(step);
        EXPECT_EQ(arrow->IsShown(), c.shown);
        EXPECT_EQ(TargetName(), c.target);
        EXPECT_EQ(arrow->GetTransform().LocalScale(), Vec3{c.shown ? 1.0f : 0.0f});
    }
}

TEST_F(ArrowTest, PointsAlongTheGroundAndGoesDarkOverItsTarget) {
    Make(OpenTables());
    StartLevel(false);
    Apply({Step::Cargo, 3, 3});
    // The saucer is at height 3, so a straight line to the target would dip, with a forward y of
    // about -0.51; the check wants it flattened to 0.
    sell->SetPosition({5, 0, 0});  // east of the saucer, far below it
    RunFrames(1);
    const Vec3 forward = arrow->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f) << "the model faces its target";
    EXPECT_NEAR(forward.y, 0, 1e-5f) << "level with the ground";

    struct Case {
        float distance;
        bool rendered;
    };
    // The renderer goes off somewhere between 0.24 and 0.26 units; the two middle rows close in on
    // that limit from both sides.
    for (const Case c : {Case{0.2f, false}, Case{0.24f, false}, Case{0.26f, true}, Case{3, true}}) {
        SCOPED_TRACE(c.distance);
        sell->SetPosition({0, -40, c.distance});  // only the horizontal distance counts
        RunFrames(1);
        EXPECT_EQ(arrow->ArrowRenderer()->Enabled(), c.rendered);
    }

    arrow->ToggleSelf(false);
    sell->SetPosition({0, 0, 3});
    RunFrames(1);
    EXPECT_TRUE(arrow->ArrowRenderer()->Enabled()) << "a hidden arrow leaves its renderer as it was";
}

// The beam of the rig under a scaling root, as the shipped saucer has it.
class BeamExtensionTest : public EngineTest {
protected:
    BeamExtensionTest() {
        // A radius of 2 at its top level gives the beam a scale of its own that differs from the
        // root's 0 to 1, so the two cannot be mistaken for each other in the checks.
        stats = &AddGameStats(scene(), {.beamRadius = {{2, -1}}});
        rig.emplace(scene());
        root = &rig->beam->GetTransform().Parent()->GetGameObject();
        extension = &root->AddComponent<SaucerRayScaleController>();
        RunFrames(1);
    }
    void Raise(ObservedEventType type) { EventController::TriggerEvent(type); }
    // A fill area's notice names the area.
    void Raise(ObservedEventType type, GameObject& area) {
        // Naming the area lets the receiver tell overlapping areas apart, and a Ref, unlike a
        // plain pointer, can be asked whether its target still exists.
        EventController::TriggerEvent(type, platform::Ref<platform::Transform>(area.GetTransform()));
    }
    // Frames until the progress stops changing, up to a limit.
    int FramesToSettle() {
        // The frame that changes nothing is not counted: with movement in frames 1 to 20, frame 21
        // is the still one and the result is 20. No movement at all gives 0, and -1 means it was
        // still moving after 100 frames. The exact comparison works because the progress stops at
        // its end value.
        for (int frames = 1; frames <= 100; ++frames) {
            const float before = extension->Progress();
            RunFrames(1);
            if (extension->Progress() == before) return frames - 1;
        }
        return -1;
    }

    game::GameStatsController* stats = nullptr;
    std::optional<SaucerRig> rig;
    GameObject* root = nullptr;
    SaucerRayScaleController* extension = nullptr;
};

TEST_F(BeamExtensionTest, ReachesDownAtTheFirstTouchAndDrawsInWithinTwentyFramesInAnArea) {
    RunFrames(30);
    EXPECT_EQ(extension->Progress(), 0) << "collapsed until the first touch";
    EXPECT_EQ(root->GetTransform().LocalScale(), Vec3{0});

    Raise(ObservedEventType::InputStarted);
    EXPECT_EQ(FramesToSettle(), 20);
    EXPECT_EQ(extension->Progress(), 1);
    EXPECT_EQ(root->GetTransform().LocalScale(), Vec3{1});

    GameObject& area = scene().CreateObject("RecycleArea");
    Raise(ObservedEventType::FillAreaEntered, area);
    EXPECT_EQ(FramesToSettle(), 20);
    EXPECT_EQ(extension->Progress(), 0);

    Raise(ObservedEventType::FillAreaExited, area);
    EXPECT_EQ(FramesToSettle(), 20);
    EXPECT_EQ(extension->Progress(), 1);
    EXPECT_EQ(rig->beam->GetTransform().LocalScale().x, 2) << "the beam radius keeps its own scale";
}

TEST_F(BeamExtensionTest, ATouchInsideAnAreaLeavesTheBeamDrawnIn) {
    Raise(ObservedEventType::InputStarted);
    RunFrames(20);
    // Into the upgrade area, then a tap on one of its buttons.
    GameObject& upgrade = scene().CreateObject("UpgradeArea");
    Raise(ObservedEventType::FillAreaEntered, upgrade);
    // Five of the twenty frames leave the beam partly drawn in, so the tap comes in mid-movement
    // and must not turn it round; the twenty frames after it are enough to finish.
    RunFrames(5);
    Raise(ObservedEventType::InputStarted);
    RunFrames(20);
    EXPECT_EQ(extension->Progress(), 0);

    // Two areas overlap: leaving one of them is not leaving.
    GameObject& recycle = scene().CreateObject("RecycleArea");
    Raise(ObservedEventType::FillAreaEntered, recycle);
    // The upgrade area is still entered here, so the controller has to keep track of which areas
    // hold the beam; a single flag would be cleared by this exit.
    Raise(ObservedEventType::FillAreaExited, recycle);
    Raise(ObservedEventType::InputStarted);
    RunFrames(20);
    EXPECT_EQ(extension->Progress(), 0);

    // Leaving the last area is enough to extend the beam again, as the first touch has already
    // been made; no new touch is sent.
    Raise(ObservedEventType::FillAreaExited, upgrade);
    RunFrames(20);
    EXPECT_EQ(extension->Progress(), 1);
}

TEST_F(BeamExtensionTest, AnAreaDestroyedUnderTheSaucerNoLongerHoldsTheBeamIn) {
    Raise(ObservedEventType::InputStarted);
    RunFrames(20);
    // The level goes (a restart from its first level) while the saucer stands in its area.
    GameObject& area = scene().CreateObject("NextLevelArea");
    Raise(ObservedEventType::FillAreaEntered, area);
    RunFrames(20);
    // No FillAreaExited is sent for the area, so its disappearance alone has to release the beam.
    scene().Destroy(area);
    RunFrames(1);

    Raise(ObservedEventType::InputStarted);
    EXPECT_EQ(FramesToSettle(), 20);
    EXPECT_EQ(extension->Progress(), 1) << "the next touch reaches down again";
}

TEST_F(BeamExtensionTest, DataThatPutsItOnTheBeamsOwnObjectIsRefusedByName) {
    // Runs the data check by itself and returns its report as text, empty when nothing is wrong.
    // The cast is valid because each caller passes a SaucerRayScaleController.
    const auto check = [](const platform::Component& component) {
        platform::DataReport report;
        platform::DataIssues issues(report, "main.json", "/objects/6/children/3/components/0");
        static_cast<const SaucerRayScaleController&>(component).CheckData(issues);
        return report.ToString();
    };
    EXPECT_EQ(check(*extension), "") << "on a parent of the beam";

    GameObject& beamObject = rig->beam->GetGameObject();
    // Switched off before the component is added, so that the misplaced controller is only checked
    // and not put to work on the beam.
    beamObject.SetActive(false);
    auto& onBeam = beamObject.AddComponent<SaucerRayScaleController>();
    EXPECT_THAT(check(onBeam), testing::HasSubstr("'Beam' carries the SaucerRay itself"));

    GameObject& bare = scene().CreateObject("Bare");
    bare.SetActive(false);
    EXPECT_THAT(check(bare.AddComponent<SaucerRayScaleController>()), testing::HasSubstr("no SaucerRay below 'Bare'"));
}

class SquashTest : public EngineTest {
protected:
    SquashTest() {
        AddGameStats(scene());
        rig.emplace(scene());
        GameObject& saucer = rig->saucer->GetGameObject();
        top = &SaucerRig::Child(scene(), "Dome", saucer.GetTransform());
        bottom = &SaucerRig::Child(scene(), "Belly", saucer.GetTransform());
        // A size other than 1 shows that the squash works from each part's own scale: at the peak,
        // x is 2 * 1.5 = 3 on the top while y is 1 * 1.5 on the bottom.
        top->SetLocalScale({2, 1, 2});
        saucer.SetActive(false);
        squash = &saucer.AddComponent<SaucerScaleJumpController>();
        squash->saucerTop = top;
        squash->saucerBottom = bottom;
        saucer.SetActive(true);
        RunFrames(1);
    }

    std::optional<SaucerRig> rig;
    Transform* top = nullptr;
    Transform* bottom = nullptr;
    SaucerScaleJumpController* squash = nullptr;
};

TEST_F(SquashTest, TwoArrivalsATenthApartGiveOneSquash) {
    rig->beam->FinishGrab();
    EXPECT_TRUE(squash->IsSquashing());
    RunFrames(6);  // 0.1 s
    rig->beam->FinishGrab();
    // This makes 15 frames in all. Had the second arrival restarted the squash, it would be 0.15 s
    // old here and short of its peak.
    RunFrames(9);  // 0.25 s: the peak of the first
    EXPECT_NEAR(top->LocalScale().x, 3, 1e-4f);
    EXPECT_NEAR(bottom->LocalScale().y, 1.5f, 1e-4f);

    // This makes 31 frames in all. A squash begun by the second arrival would be 25 frames old,
    // about 0.42 s, and the parts would not be back at their sizes.
    RunFrames(16);  // 0.52 s after the first: a second squash would still run
    EXPECT_FALSE(squash->IsSquashing());
    EXPECT_EQ(top->LocalScale(), (Vec3{2, 1, 2}));
    EXPECT_EQ(bottom->LocalScale(), Vec3{1});

    // The arrival during the first squash was dropped for good, not queued; it takes a new one
    // after the end to start another squash.
    rig->beam->FinishGrab();
    EXPECT_TRUE(squash->IsSquashing()) << "the next arrival squashes again";
}

}  // namespace
