// Pause: whether the game stands still (the settings panel is open), an engine service. While it
// is set the engine's frames leave the game's clock, physics, Start and the updates, tweens and
// routines alone; input still arrives (the panel answers it), the window keeps drawing and the
// audio halts. Game code sets it; the engine reads it at the start of every frame.
#pragma once

namespace platform {

class Pause {
public:
    bool IsPaused() const { return paused_; }
    void Set(bool paused) { paused_ = paused; }

private:
    bool paused_ = false;
};

}  // namespace platform
