// Test helper for the physics suites: a fixture that places objects with colliders and bodies and
// runs physics steps, and NoticeLog, a component that writes down every notice it hears as
// "Receiver: Kind Other", in order. Header only, for the engine's test binary.
#pragma once

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <functional>
#include <string>
#include <vector>

class NoticeLog final : public platform::Component {
public:
    // Every notice any NoticeLog heard, in order; it outlives the logs.
    static inline std::vector<std::string> heard;

    std::function<void(NoticeLog&, const std::string& kind)> onNotice;
    platform::Vec3 lastNormal{0};
    const platform::RigidBody* lastBody = nullptr;
    const platform::Collider* lastCollider = nullptr;

protected:
    void OnTriggerEnter(platform::Collider& other) override { Note("TriggerEnter", other.GetGameObject()); }
    void OnTriggerStay(platform::Collider& other) override { Note("TriggerStay", other.GetGameObject()); }
    void OnTriggerExit(platform::Collider& other) override { Note("TriggerExit", other.GetGameObject()); }
    void OnCollisionEnter(const platform::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const platform::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const platform::Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    void NoteCollision(const char* kind, const platform::Collision& c) {
        lastNormal = c.normal;
        lastBody = c.rigidBody;
        lastCollider = c.collider;
        Note(kind, *c.gameObject);
    }
    void Note(const char* kind, const platform::GameObject& other) {
        heard.push_back(GetGameObject().Name() + ": " + kind + " " + other.Name());
        if (onNotice) onNotice(*this, kind);
    }
};

class PhysicsTest : public EngineTest {
protected:
    using Lines = std::vector<std::string>;

    PhysicsTest() { heard.clear(); }

    platform::PhysicsWorld& physics() { return engine->Physics(); }

    // Runs 1/60 s frames until `steps` more physics steps have run.
    void RunSteps(int steps) {
        const auto target = time().fixedStepCount + steps;
        while (time().fixedStepCount < target) RunFrames(1);
    }
    // What the logs heard during the next step.
    Lines NextStep() {
        heard.clear();
        RunSteps(1);
        return heard;
    }

    platform::GameObject& Place(const std::string& name, platform::Vec3 position,
                                platform::GameObject* parent = nullptr) {
        platform::GameObject& object = scene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetPosition(position);
        return object;
    }
    platform::BoxCollider& Box(platform::GameObject& object, platform::Vec3 size, bool trigger = false) {
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    platform::RigidBody& Body(platform::GameObject& object, bool kinematic, bool gravity = false) {
        auto& body = object.AddComponent<platform::RigidBody>();
        body.isKinematic = kinematic;
        body.useGravity = gravity;
        body.freezeRotation = true;
        return body;
    }
    NoticeLog& Log(platform::GameObject& object) { return object.AddComponent<NoticeLog>(); }

    std::vector<std::string>& heard = NoticeLog::heard;
};
