#include "platform/core/Engine.h"

#include "platform/core/ClassState.h"

#include <algorithm>
#include <cassert>

namespace platform {
namespace {
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<PreferencesStore> preferences)
    : preferences_(preferences ? std::move(preferences) : CreateMemoryPreferencesStore()),
      routines_(time_),
      scene_(*this) {
    assert(current == nullptr && "only one engine at a time");
    ClassState::ResetAll();
    current = this;
}

Engine::~Engine() {
    // Teardown hooks may still ask for singletons and the store: keep this engine current.
    scene_.DestroyAll();
    current = nullptr;
}

Engine* Engine::Current() { return current; }

// The frame, in order. Every hook of the game runs at one of these points; see Component.h.
void Engine::RunFrame(float deltaTime) {
    // 1. Time advances.
    const float frameTime = std::clamp(deltaTime, 0.0f, Time::MAXIMUM_DELTA_TIME);
    time_.frameDeltaTime = time_.deltaTime = frameTime;
    time_.time += frameTime;
    ++time_.frameCount;

    // 2. As many physics steps as the accumulated time allows.
    RunFixedSteps();

    // 3. Input: pointer events and keys reach the canvas here once the input system exists.

    // 4. Start of components that have not started, then Update.
    scene_.StartPending();
    scene_.Update();

    // 5. Tweens advance here once the tween engine exists (before routines, so that a tween
    //    and a wait of the same length end in the same frame, the tween first).

    // 6. Routines waiting for the next frame or for seconds.
    routines_.ResumeFrame();

    // 7. LateUpdate.
    scene_.LateUpdate();

    // 8. Rendering: the window front end will draw here.

    // 9. Routines waiting for the end of the frame.
    routines_.ResumeEndOfFrame();

    // 10. Last, so that everything above could still reach what was destroyed this frame.
    scene_.FlushDestroyed();
}

void Engine::RunFixedSteps() {
    fixedBacklog_ += time_.frameDeltaTime;
    while (fixedBacklog_ + Time::EPSILON >= time_.fixedDeltaTime) {
        fixedBacklog_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;

        scene_.StartPending();
        scene_.FixedUpdate();
        routines_.ResumeFixedStep();
    }
    time_.inFixedStep = false;
    time_.deltaTime = time_.frameDeltaTime;
}

}  // namespace platform
