// The animator as scene data makes it: a critter with a body and two legs, a walk that swings the
// legs in opposite phases and an idle that bobs and rocks the body. Frames are 1/60 s, so m frames
// after a trigger (or after a copy is made, with its entry trigger) the pose is that of m/60 s.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

using platform::Animator;
using platform::Quat;
using platform::QuatFromEuler;
using platform::Transform;
using platform::Vec3;

namespace {

// Rest poses: the body stands 1 high turned 10 degrees; the right leg is tilted 5 degrees.
// Walk: legs +-30 degrees about x, one swing a second, half a swing apart.
// Idle: the body rises by 0.1 + 0.1 sin (period 2 s) and rocks 5 sin degrees about z.
constexpr const char* CRITTER = R"({ "root": { "name": "Critter",
  "components": [ { "type": "Animator", "entryTrigger": "Idle A",
    "clips": [
      { "name": "walk", "tracks": [
        { "target": "Critter/Body/LegL", "amplitude": [30, 0, 0], "frequency": 1 },
        { "target": "Critter/Body/LegR", "amplitude": [30, 0, 0], "frequency": 1, "phase": 0.5 } ] },
      { "name": "idle", "tracks": [
        { "target": "Critter/Body", "property": "Position", "amplitude": [0, 0.1, 0], "offset": [0, 0.1, 0],
          "frequency": 0.5 },
        { "target": "Critter/Body", "amplitude": [0, 0, 5], "frequency": 0.5 } ] } ],
    "triggers": [ { "name": "Walk", "clip": "walk" }, { "name": "Idle A", "clip": "idle" },
                  { "name": "Trot", "clip": "walk" } ] } ],
  "children": [ { "name": "Body", "position": [0, 1, 0], "rotation": [0, 10, 0], "children": [
    { "name": "LegL", "position": [-0.2, -0.3, 0] },
    { "name": "LegR", "position": [0.2, -0.3, 0], "rotation": [5, 0, 0] } ] } ] } })";

const Vec3 BODY_REST{0, 1, 0};
const Quat BODY_REST_ROTATION = QuatFromEuler({0, 10, 0});
const Quat LEG_R_REST_ROTATION = QuatFromEuler({5, 0, 0});

// q and -q are the same rotation.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }
bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

class AnimatorTest : public EngineTest {
protected:
    ~AnimatorTest() override { ShutDown(); }

    std::string Load(const std::string& text) {
        std::ofstream(folder / "critter.json") << text;
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        library->CheckTemplates(scene(), report);
        return report.ToString();
    }
    Animator& MakeCritter() {
        if (!library) {
            EXPECT_EQ(Load(CRITTER), "");
        }
        return *library->Get<platform::SceneTemplate>("critter.json")
                    ->Instantiate(scene(), Vec3{0})
                    .GetComponent<Animator>();
    }
    // The body, or one of its legs.
    static Transform& Part(Animator& critter, std::string_view leg = {}) {
        Transform& body = *critter.GetTransform().GetChild(0);
        return leg.empty() ? body : *body.GetChild(leg == "LegL" ? 0 : 1);
    }

    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
};

TEST_F(AnimatorTest, EntryTriggerPlaysFromCreationAndTracksOnOnePartAddUp) {
    Animator& critter = MakeCritter();
    EXPECT_EQ(critter.PlayingClip(), "idle");
    // 0.5 s is a quarter of the idle's period: both tracks at their peak.
    RunFrames(30);
    const Transform& body = Part(critter);
    EXPECT_TRUE(Near(body.LocalPosition(), {0, 1.2f, 0})) << body.LocalPosition().y;
    EXPECT_TRUE(SameRotation(body.LocalRotation(), BODY_REST_ROTATION * QuatFromEuler({0, 0, 5})));
    // 1 s is half a period: the rock back at rest and the bob at its centre.
    RunFrames(30);
    EXPECT_TRUE(Near(body.LocalPosition(), {0, 1.1f, 0})) << body.LocalPosition().y;
    EXPECT_TRUE(SameRotation(body.LocalRotation(), BODY_REST_ROTATION));
}

TEST_F(AnimatorTest, TriggersSwitchClipsAndWhatTheStoppedClipMovedReturnsToRest) {
    Animator& critter = MakeCritter();
    Transform& body = Part(critter);
    Transform& left = Part(critter, "LegL");
    Transform& right = Part(critter, "LegR");
    RunFrames(20);
    ASSERT_FALSE(Near(body.LocalPosition(), BODY_REST));

    critter.SetTrigger("Walk");
    EXPECT_EQ(critter.PlayingClip(), "walk");
    EXPECT_EQ(body.LocalPosition(), BODY_REST) << "at once, not at the next frame";
    EXPECT_TRUE(SameRotation(body.LocalRotation(), BODY_REST_ROTATION));
    // 15 frames on, a quarter swing: the legs at opposite ends, each about its own rest pose.
    RunFrames(15);
    EXPECT_TRUE(SameRotation(left.LocalRotation(), QuatFromEuler({30, 0, 0})));
    EXPECT_TRUE(SameRotation(right.LocalRotation(), LEG_R_REST_ROTATION * QuatFromEuler({-30, 0, 0})));
    EXPECT_EQ(body.LocalPosition(), BODY_REST) << "the walk leaves the body alone";

    critter.SetTrigger("Idle A");
    EXPECT_TRUE(SameRotation(left.LocalRotation(), platform::IDENTITY_ROTATION));
    EXPECT_TRUE(SameRotation(right.LocalRotation(), LEG_R_REST_ROTATION));
    EXPECT_EQ(left.LocalPosition(), Vec3(-0.2f, -0.3f, 0));
    RunFrames(30);
    EXPECT_TRUE(Near(body.LocalPosition(), {0, 1.2f, 0})) << "the idle starts from its beginning again";

    critter.SetEnabled(false);
    EXPECT_EQ(body.LocalPosition(), BODY_REST) << "a disabled animator leaves the model at rest";
    RunFrames(5);
    EXPECT_EQ(body.LocalPosition(), BODY_REST);
}

TEST_F(AnimatorTest, WhatAClipDoesNotAnimateIsLeftToOthers) {
    // The walk turns the legs; something else (a shake, a tween) moves one of them meanwhile.
    Animator& critter = MakeCritter();
    critter.SetTrigger("Walk");
    Transform& left = Part(critter, "LegL");
    const Vec3 moved{-0.2f, -0.1f, 0.05f};
    left.SetLocalPosition(moved);
    RunFrames(10);
    EXPECT_EQ(left.LocalPosition(), moved);
    critter.SetTrigger("Idle A");
    EXPECT_EQ(left.LocalPosition(), moved) << "stopping the clip puts back only what it turned";
    EXPECT_TRUE(SameRotation(left.LocalRotation(), platform::IDENTITY_ROTATION));
}

TEST_F(AnimatorTest, SettingAPlayingClipsTriggerAgainDoesNotRestartIt) {
    // Roaming code sets its trigger every frame; each copy must still walk as if set once.
    Animator& once = MakeCritter();
    Animator& everyFrame = MakeCritter();
    RunFrames(3);
    once.SetTrigger("Walk");
    everyFrame.SetTrigger("Walk");
    for (int frame = 0; frame < 20; ++frame) {
        everyFrame.SetTrigger(frame % 2 ? "Walk" : "Trot");  // another trigger of the same clip
        RunFrames(1);
    }
    const Quat left = Part(once, "LegL").LocalRotation();
    EXPECT_FALSE(SameRotation(left, platform::IDENTITY_ROTATION)) << "the legs are under way";
    EXPECT_TRUE(SameRotation(Part(everyFrame, "LegL").LocalRotation(), left));
    EXPECT_TRUE(SameRotation(Part(everyFrame, "LegR").LocalRotation(), Part(once, "LegR").LocalRotation()));
}

TEST_F(AnimatorTest, AnUndefinedTriggerLogsOneErrorAndChangesNothing) {
    Animator& critter = MakeCritter();
    critter.SetTrigger("Walk");
    RunFrames(10);
    const platform::LogCapture log;
    critter.SetTrigger("Gallop");
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "'Gallop'"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(critter.PlayingClip(), "walk");
    EXPECT_FALSE(critter.HasTrigger("Gallop"));
    EXPECT_TRUE(critter.HasTrigger("Idle A"));
}

TEST_F(AnimatorTest, BadClipsAndTriggersAreDataErrorsAtTheirPlace) {
    const std::string report = Load(R"({ "root": { "name": "Critter",
      "components": [ { "type": "Animator", "entryTrigger": "Idle",
        "clips": [
          { "name": "walk", "tracks": [ {}, { "target": "Other" }, { "target": "Critter/Leg", "property": "Scale" } ] },
          { "name": "walk" }, {} ],
        "triggers": [ { "name": "Walk", "clip": "run" }, { "clip": "walk" }, { "name": "Walk", "clip": "walk" } ] } ],
      "children": [ { "name": "Leg" } ] } })");
    const std::string at = (folder / "critter.json").generic_string() + ": /root/components/0/";
    for (const std::string& expected : {
             at + "clips/0/tracks/0/target: the part to move is missing (an object of this file)",
             at + "clips/0/tracks/1/target: no object 'Other' in this file",
             at + "clips/0/tracks/2/property: expected one of Rotation, Position",
             at + "clips/1/name: a second clip named 'walk'",
             at + "clips/2/name: a clip needs a name",
             at + "triggers/0/clip: no clip named 'run'",
             at + "triggers/1/name: a trigger needs a name",
             at + "triggers/2/name: a second trigger named 'Walk'",
             at + "entryTrigger: no trigger named 'Idle'",
         })
        EXPECT_NE(report.find(expected + "\n"), std::string::npos) << "missing: " << expected << "\nreport:\n"
                                                                   << report;
}

TEST_F(AnimatorTest, APartOutsideTheAnimatorIsADataError) {
    // The animator sits on the body; the track names its parent.
    const std::string report = Load(R"({ "root": { "name": "Critter", "children": [ { "name": "Body",
      "components": [ { "type": "Animator", "clips": [ { "name": "nod", "tracks": [ { "target": "Critter" } ] } ] } ]
      } ] } })");
    EXPECT_NE(report.find("/root/children/0/components/0/clips/0/tracks/0/target: 'Critter' is not the animator's "
                          "object or below it"),
              std::string::npos)
        << report;
}

}  // namespace
