// Test helper: a saucer with its beam, built as the shipped scene builds it but small. The saucer
// floats at y 3. Its beam is a 1x1 trigger box standing 3 units down to the ground (its length
// along the beam object's z, which points down), under a parent that is free for other scaling;
// the cone and the path up the beam (two waypoints and the origin, in the beam parent's space)
// are beside it. Header only, for the test binaries of the gameplay layers.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"

struct SaucerRig {
    game::Saucer* saucer = nullptr;
    game::SaucerRay* beam = nullptr;
    platform::Transform* visual = nullptr;
    platform::Transform* beamParent = nullptr;

    explicit SaucerRig(platform::Scene& scene, platform::Vec3 position = {0, 3, 0}) {
        platform::GameObject& root = scene.CreateObject("Saucer");
        root.SetActive(false);  // settings first
        root.GetTransform().SetPosition(position);
        saucer = &root.AddComponent<game::Saucer>();

        platform::Transform& scaler = Child(scene, "BeamScale", root.GetTransform());
        platform::Transform& beamObject = Child(scene, "Beam", scaler);
        beamObject.SetLocalEulerAngles({90, 0, 0});
        beamObject.SetLocalScale({1, 1, 1.25f});
        auto& volume = beamObject.GetGameObject().AddComponent<platform::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {1, 1, 2.4f};  // 3 units long at the z scale of 1.25
        volume.center = {0, 0, 1.2f};
        beam = &beamObject.GetGameObject().AddComponent<game::SaucerRay>();

        visual = &Child(scene, "BeamVisual", scaler);
        visual->SetLocalScale({1.0f / 300, 3, 1.0f / 300});
        beamParent = &Child(scene, "BeamParent", root.GetTransform());
        beam->beamParent = beamParent;
        beam->beamVisual = visual;
        beam->beamOrigin = &Child(scene, "Origin", *beamParent, {0, 0.5f, 0});
        beam->beamWaypoints = {&Child(scene, "Low", *beamParent, {0, -2, 0}),
                               &Child(scene, "High", *beamParent, {0, -1, 0})};
        root.SetActive(true);
    }

    static platform::Transform& Child(platform::Scene& scene, const char* name, platform::Transform& parent,
                                      platform::Vec3 position = platform::Vec3{0}) {
        platform::Transform& transform = scene.CreateObject(name, &parent).GetTransform();
        transform.SetLocalPosition(position);
        return transform;
    }
};
