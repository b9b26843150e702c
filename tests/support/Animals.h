// Test helper: grabbable animals made in code, and the levels they stand in. An animal is a 1x1x1
// solid box scaled 2 with a spinning model child; it takes 0.025 x the grab-speed value per frame
// to charge and 0.5 x that value seconds to fly up. The levels are copies of
// tests/support/loop_data/levels/meadow.json, the only looping level: a score requirement of 3,
// the start at (0, 3, -6) and the three areas (recycling at (6, 0, 5) with its target 2 units
// east and 1 up, upgrade at (-6, 0, 5), next level at (0, 0, 8)), each a 3x6x3 trigger volume
// standing on the ground that fills in 36 frames.
// Header only, for the test binaries of the gameplay layers.
#pragma once

#include "core/D_Rotator.h"
#include "game/GrabbableObjectType.h"
#include "game/LevelController.h"
#include "game/ValueCalculator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "world/GrabbableObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

struct AnimalSettings {
    game::GrabbableObjectType type = game::GrabbableObjectType::Cow;
    std::int32_t beamLevelGrabThreshold = 0;
    bool isGrabbedInstantly = false;
    platform::Vec3 position{5, 0.5f, 0};  // beside the rig's beam
    platform::Transform* parent = nullptr;
};

inline std::shared_ptr<game::ValueCalculator> TimesCalculator(float a) {
    auto calculator = std::make_shared<game::ValueCalculator>();
    calculator->a = a;
    calculator->operationType = game::ValueCalculator::OperationType::Multiplication;
    return calculator;
}

inline game::GrabbableObject& AddAnimal(platform::Scene& scene, const AnimalSettings& settings = {}) {
    platform::GameObject& object = scene.CreateObject("Animal", settings.parent);
    object.SetActive(false);  // settings first
    object.GetTransform().SetPosition(settings.position);
    object.GetTransform().SetLocalScale(platform::Vec3{2});
    object.AddComponent<platform::BoxCollider>();
    scene.CreateObject("Model", &object.GetTransform()).AddComponent<D_Framework::D_Rotator>().rotationVector = {0, 90,
                                                                                                                 0};
    auto& animal = object.AddComponent<game::GrabbableObject>();
    animal.grabbableObjectType = settings.type;
    animal.beamLevelGrabThreshold = settings.beamLevelGrabThreshold;
    animal.isGrabbedInstantly = settings.isGrabbedInstantly;
    animal.grabProgressStepCalculator = TimesCalculator(0.025f);
    animal.grabDurationCalculator = TimesCalculator(0.5f);
    object.SetActive(true);
    return animal;
}

struct MeadowLevels {
    std::unique_ptr<platform::AssetLibrary> library;
    game::LevelController* controller = nullptr;

    explicit MeadowLevels(platform::Scene& scene) {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/tests/support/loop_data", report);
        EXPECT_TRUE(report.Ok()) << report.ToString();
        controller = &scene.CreateObject("Levels").AddComponent<game::LevelController>();
        controller->levelTemplates = {library->Get<platform::SceneTemplate>("levels/meadow.json")};
    }
    game::Level& Current() const { return *controller->CurrentLevel(); }
    // As the next-level area does it.
    void Advance(float destroyDelay) const {
        controller->IncreaseCurrentLevelIndex();
        controller->CreateLevel(destroyDelay);
    }
};
