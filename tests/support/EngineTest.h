// Base fixture: a fresh engine per test, preferences in memory, and the frame stepping helpers.
#pragma once

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <optional>

class EngineTest : public testing::Test {
protected:
    EngineTest() { engine.emplace(); }

    platform::Scene& scene() { return engine->GetScene(); }
    const platform::Time& time() { return engine->GetTime(); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    }
    // Destroys the engine now (as at the end of a run), so tests can look at what teardown did.
    void ShutDown() { engine.reset(); }

    std::optional<platform::Engine> engine;
};
