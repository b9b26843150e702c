// The shipped game's collision layers at work: animals, moved by code as their roaming moves
// them, meet neither each other nor the ground, and the beam meets them as a trigger.
#include "support/PhysicsTest.h"
#include "support/ShippedGame.h"

#include "core/events/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/physics/Collider.h"
#include "saucer/SaucerRay.h"
#include "world/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class ShippedLayersTest : public testing::Test {
protected:
    ShippedLayersTest() {
        NoticeLog::heard.clear();
        game.Play(1);
        // A touch reaches the beam down to the ground, as a player's first touch does; 20 frames
        // extend it, and a whole number of physics steps keeps the notices below one step apart.
        D_Framework::Events::EventController::TriggerEvent(D_Framework::Events::ObservedEventType::InputStarted);
        game.Play(24);  // whole physics steps: 0.4 s
    }

    platform::Scene& scene() { return game.GetEngine().GetScene(); }

    // What the logs heard over the next frames, sorted: the order of a step's notices is not
    // what this is about.
    Lines Heard(int frames) {
        NoticeLog::heard.clear();
        game.Play(frames);
        Lines heard = NoticeLog::heard;
        std::sort(heard.begin(), heard.end());
        return heard;
    }

    ShippedGame game;
};

TEST_F(ShippedLayersTest, AnimalsMeetOnlyTheBeamAndOnlyAsATrigger) {
    platform::GameObject& beam = scene().FindComponent<game::SaucerRay>()->GetGameObject();
    const auto* beamVolume = beam.GetComponent<platform::Collider>();
    ASSERT_TRUE(beamVolume && beamVolume->isTrigger) << "the beam is a trigger volume";
    platform::GameObject& ground = scene().FindComponent<game::Surface>()->GetGameObject();
    ground.AddComponent<NoticeLog>();
    beam.AddComponent<NoticeLog>();

    const platform::AssetLibrary& library = game.Library();
    const platform::Vec3 aside{-5, 0, 5};  // in no area, away from the beam
    std::vector<platform::GameObject*> animals;
    for (const auto& file : std::filesystem::directory_iterator(HERDLIFT_SOURCE_DIR "/data/templates/animals")) {
        const auto animal = library.Get<platform::SceneTemplate>("templates/animals/" + file.path().filename().string());
        ASSERT_TRUE(animal) << file.path();
        platform::GameObject& object = animal->Instantiate(scene(), aside);
        object.AddComponent<NoticeLog>();
        animals.push_back(&object);
    }
    ASSERT_GE(animals.size(), 2u);
    ASSERT_EQ(Heard(2), Lines{});

    // Walked into each other, sunk into the ground.
    for (platform::GameObject* animal : animals)
        animal->GetTransform().SetPosition(aside + platform::Vec3{0.1f, -0.2f, 0});
    EXPECT_EQ(Heard(2), Lines{});

    // Walked in under the beam, both at its centre.
    const platform::Vec3 inBeam = beam.GetTransform().TransformPoint(beamVolume->center);
    for (platform::GameObject* animal : animals) animal->GetTransform().SetPosition(inBeam);
    Lines expected;
    for (const platform::GameObject* animal : animals) {
        expected.push_back(beam.Name() + ": TriggerEnter " + animal->Name());
        expected.push_back(animal->Name() + ": TriggerEnter " + beam.Name());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Heard(2), expected);
}

}  // namespace
