// Haptics: the touch feedback the game asks for, one medium-impact pulse at a time. The front end
// installs the backend that reaches a device (the window: a game controller's rumble); with none
// installed, as headless and in tests, a pulse does nothing. Every pulse asked for is counted,
// whatever the backend, so that tests and headless runs can see it.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// What a device does for a pulse; one per kind of device.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // One short pulse of medium strength. vibrationFallback: on a device without impact pulses of
    // its own, whether a plain vibration may stand in for it.
    virtual void ImpactMedium(bool vibrationFallback) = 0;
};

class Haptics {
public:
    void ImpactMedium(bool vibrationFallback);

    // Replaces the backend; null puts back the quiet default.
    void SetBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }
    // Pulses asked for since the engine started.
    std::int64_t PulseCount() const { return pulseCount_; }

private:
    std::unique_ptr<HapticsBackend> backend_;
    std::int64_t pulseCount_ = 0;
};

}  // namespace platform
