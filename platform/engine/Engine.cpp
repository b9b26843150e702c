#include "platform/engine/Engine.h"

#include "platform/core/ClassState.h"
#include "platform/render/DrawList.h"
#include "platform/render/WorldDrawList.h"
#include "platform/ui/CanvasDrawList.h"

#include <algorithm>

namespace platform {

Engine::Engine(std::unique_ptr<PreferencesStore> preferences)
    : preferences_(preferences ? std::move(preferences) : CreateMemoryPreferencesStore()),
      routines_(time_),
      tweens_(time_),
      scene_(time_, routines_) {
    ClassState::ResetAll();
    scene_.ProvideService(&tweens_);
    scene_.ProvideService(&physics_);
    scene_.ProvideService(&navigation_);
    scene_.ProvideService(&input_);
    scene_.ProvideService(preferences_.get());
    scene_.ProvideService(&haptics_);
    scene_.ProvideService(&audio_);
    scene_.ProvideService(&pause_);
}

Engine::~Engine() {
    // Teardown hooks may still ask for singletons, the store and the physics world: the scene
    // goes first, while every service is still provided.
    scene_.DestroyAll();
}

// The frame, in order. Every hook of the game runs at one of these points; see Component.h.
void Engine::RunFrame(float deltaTime) {
    // 1. Time advances: the unscaled clock always, the game's clock unless the game is paused
    //    (then the frame is only input, drawing and destruction; see Pause.h). The pause is read
    //    once, here, so a whole frame runs one way.
    const float frameTime = std::clamp(deltaTime, 0.0f, Time::MAXIMUM_DELTA_TIME);
    time_.paused = pause_.IsPaused();
    audio_.SetPaused(time_.paused);
    time_.unscaledTime += frameTime;
    ++time_.frameCount;
    if (!time_.paused) {
        time_.frameDeltaTime = time_.deltaTime = frameTime;
        time_.time += frameTime;

        // 2. As many physics steps as the accumulated time allows.
        RunFixedSteps();
    } else {
        time_.frameDeltaTime = time_.deltaTime = 0;
    }

    // 3. Input: the events that are due reach the canvas elements, before Update, so that this
    //    frame's Update sees this frame's presses and keys.
    input_.RunFrame(time_);

    if (!time_.paused) {
        // 4. Start of components that have not started, then Update.
        scene_.StartPending();
        scene_.Update();

        // 5. Tweens advance. Before the routines resume, so that a tween and a WaitForSeconds of
        //    the same length, begun together, end in the same frame with the tween first: a
        //    routine that waits out a tween finds it completed.
        tweens_.Update();
        //    Then the navigation agents walk, so that a destination set in Update or by a routine
        //    of the last frame counts, and the routines below see where the agents now stand.
        navigation_.Update(frameTime);

        // 6. Routines waiting for the next frame or for seconds.
        routines_.ResumeFrame();

        // 7. LateUpdate.
        scene_.LateUpdate();
    }

    // 8. Rendering: after every change of the frame, before the end-of-frame routines and the
    //    destruction, so the picture shows this frame's objects as LateUpdate left them. Then
    //    the sound of the frame's length, with every effect the frame asked for: a device
    //    without a thread of its own mixes it now.
    if (frameRenderer_) frameRenderer_->RenderFrame(*this);
    audio_.AfterFrame(frameTime);

    // 9. Routines waiting for the end of the frame.
    if (!time_.paused) routines_.ResumeEndOfFrame();

    // 10. Last, so that everything above could still reach what was destroyed this frame.
    scene_.FlushDestroyed();
}

void Engine::BuildDrawList(DrawList& list) {
    list.Clear();
    CollectWorld(scene_, list);
    CollectCanvases(input_.Router().SortedRootCanvases(), list);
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
        // Physics after FixedUpdate, so that its moves and velocities count in this step; the
        // notices after the simulation, so that they tell of this step's contacts; routines
        // waiting for the physics step last, so that they see the step and its notices done.
        physics_.Simulate(time_.fixedDeltaTime);
        physics_.SendContactNotices();
        routines_.ResumeFixedStep();
    }
    time_.inFixedStep = false;
    time_.deltaTime = time_.frameDeltaTime;
}

}  // namespace platform
