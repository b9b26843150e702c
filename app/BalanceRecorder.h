// BalanceRecorder: follows a run frame by frame and keeps what the balance report shows: for each
// level the time it took, the objects lifted, the sales, the gold earned and spent, the upgrades
// bought and the stat levels at its end; and the gold and stat levels once a simulated second.
// It only reads the game.
#pragma once

#include "app/BalanceReport.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"

#include <array>
#include <cstdint>

namespace game {

class Saucer;

class BalanceRecorder {
public:
    // Counts from the engine's present time.
    explicit BalanceRecorder(platform::Engine& engine);

    // Takes in the frame that just ran (call it between frames).
    void Observe();
    // The log up to now, the level being played closed as it stands (left out when it only began).
    BalanceLog Log() const;

private:
    struct Reading {
        double seconds = 0;
        std::int32_t levelIndexRaw = -1;
        std::int64_t gold = 0;
        std::array<std::int32_t, 4> statLevels{};
        std::int32_t lifted = 0;
        std::int32_t sales = 0;
    };
    Reading Read() const;
    void Sample(const Reading& reading);

    platform::Engine& engine_;
    platform::Ref<Saucer> saucer_;  // found once: the saucer lives the whole game
    double startTime_;
    Reading last_;
    BalanceLog log_;  // its last level is the one being played
    double nextSampleSeconds_ = 0;
};

}  // namespace game
