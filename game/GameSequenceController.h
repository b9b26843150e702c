// GameSequenceController: starts the game. It sets the frame rate, has the level for the stored
// index created before the first frame and announces the start of the sequence.
#pragma once

#include "platform/core/Component.h"

namespace game {

class GameSequenceController final : public platform::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
