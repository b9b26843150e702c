// Engine: owns the clock, the routines, the tweens, the physics world, the navigation, the input,
// the preferences store, the haptics, the audio, the pause and the scene, wires them together and runs frames. It sits
// above every module it wires: the modules and the components reach each other through the scene
// (its clock, its routines, its services), never through the engine. Front ends and tests hold it.
// One engine exists at a time; class-level state of game types is reset when it is created.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Pause.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/FrameRenderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/io/PreferencesStore.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Input.h"

#include <memory>

namespace platform {

struct DrawList;

class Engine {
public:
    // Without a store the engine keeps preferences in memory.
    explicit Engine(std::unique_ptr<PreferencesStore> preferences = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return scene_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    TweenManager& Tweens() { return tweens_; }
    PhysicsWorld& Physics() { return physics_; }
    NavigationWorld& Navigation() { return navigation_; }
    PreferencesStore& Preferences() { return *preferences_; }
    Input& GetInput() { return input_; }
    Haptics& GetHaptics() { return haptics_; }
    Audio& GetAudio() { return audio_; }
    Pause& GetPause() { return pause_; }

    // The screen in pixels: a portrait phone's 540x960 until a window reports its own size.
    const Screen& GetScreen() const { return scene_.GetScreen(); }
    // Sizes below one pixel are taken as one.
    void SetScreenSize(int width, int height) { scene_.GetScreen().Resize(width, height); }

    // What draws the frame at its rendering step; null (the default) draws nothing. The front
    // end owns it and takes it back (sets null) before destroying it.
    void SetFrameRenderer(FrameRenderer* renderer) { frameRenderer_ = renderer; }

    // Refills `list` with the scene as it stands: the world seen by the main camera, then the
    // canvases, bottom first. A front end calls it when it draws (step 8 of the frame).
    void BuildDrawList(DrawList& list);

    // Runs one frame of the given length in seconds (headless runs pass Time::HEADLESS_DELTA_TIME).
    void RunFrame(float deltaTime);

private:
    void RunFixedSteps();

    Time time_;
    std::unique_ptr<PreferencesStore> preferences_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    PhysicsWorld physics_;  // before the scene: colliders leave it while the scene is torn down
    NavigationWorld navigation_;  // likewise for agents and surfaces
    Input input_;
    Haptics haptics_;
    Audio audio_;
    Pause pause_;
    FrameRenderer* frameRenderer_ = nullptr;
    double fixedBacklog_ = 0;  // frame time not yet covered by physics steps
    Scene scene_;              // last, so it is torn down while everything else still works
};

}  // namespace platform
