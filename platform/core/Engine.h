// Engine: owns the clock, the routines, the preferences store and the scene, and runs frames.
// One engine exists at a time; class-level state of game types is reset when it is created.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/PreferencesStore.h"
#include "platform/routine/RoutineScheduler.h"

#include <memory>

namespace platform {

class Engine {
public:
    // Without a store the engine keeps preferences in memory.
    explicit Engine(std::unique_ptr<PreferencesStore> preferences = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, for class-level services (singletons, the preferences wrapper) that
    // have no object to ask. Null when none exists.
    static Engine* Current();

    Scene& GetScene() { return scene_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    PreferencesStore& Preferences() { return *preferences_; }

    void SetTargetFrameRate(int framesPerSecond) { time_.targetFrameRate = framesPerSecond; }

    // Runs one frame of the given length in seconds (headless runs pass Time::HEADLESS_DELTA_TIME).
    void RunFrame(float deltaTime);

private:
    void RunFixedSteps();

    Time time_;
    std::unique_ptr<PreferencesStore> preferences_;
    RoutineScheduler routines_;
    double fixedBacklog_ = 0;  // frame time not yet covered by physics steps
    Scene scene_;              // last, so it is torn down while everything else still works
};

}  // namespace platform
