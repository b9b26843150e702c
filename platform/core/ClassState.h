// Class-level state of game types (singleton instances, caches) registers a reset here, so
// that each new Engine, and so each test, starts from a clean slate. The Engine calls ResetAll.
#pragma once

namespace platform::ClassState {

using ResetFunction = void (*)();

// Adds a reset; registering the same function again has no effect.
void OnReset(ResetFunction reset);
// Runs every registered reset.
void ResetAll();

}  // namespace platform::ClassState
