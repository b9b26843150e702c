/*
 * Turns the running totals of the level, stats and ray into per-level figures by subtracting one
 * frame's reading from the next. Observe takes a reading, opens a new log entry when the level
 * index changes, adds the differences to the newest entry, and keeps the reading for the next
 * call. Log works on a copy, so recording can go on after it.
 */
#include "app/BalanceRecorder.h"

#include "game/GameStatType.h"
#include "game/GameStatsController.h"
#include "game/Level.h"
#include "game/LevelController.h"
#include "saucer/Saucer.h"
#include "saucer/SaucerRay.h"

#include <cmath>

namespace game {

BalanceRecorder::BalanceRecorder(platform::Engine& engine) : engine_(engine), startTime_(engine.GetTime().time) {
    if (Saucer* saucer = engine.GetScene().FindComponent<Saucer>(true)) saucer_ = *saucer;
}

// A source that is not there leaves its fields at their defaults, so the level index stays -1
// without a level controller.
BalanceRecorder::Reading BalanceRecorder::Read() const {
    Reading reading;
    reading.seconds = engine_.GetTime().time - startTime_;
    if (const LevelController* levels = LevelController::Instance()) reading.levelIndexRaw = levels->CurrentLevelIndexRaw();
    if (const GameStatsController* stats = GameStatsController::Instance()) {
        reading.gold = stats->statsState.goldCount;
        for (std::size_t i = 0; i < reading.statLevels.size(); ++i)
            reading.statLevels[i] = stats->GetStatLevel(static_cast<GameStatType>(i));
    }
    if (const SaucerRay* ray = saucer_ ? saucer_->Ray() : nullptr) {
        reading.lifted = ray->LiftedCount();
        reading.sales = ray->Sales().count;
    }
    return reading;
}

void BalanceRecorder::Observe() {
    const Reading now = Read();
    if (log_.levels.empty() || now.levelIndexRaw != last_.levelIndexRaw) {
        if (!log_.levels.empty()) {
            BalanceLevel& left = log_.levels.back();
            left.finished = true;
            // The old level ends at the very reading where the new one starts: begun at 12 s and
            // left at 40.5 s, it took 28.5 s.
            left.seconds = now.seconds - left.startSeconds;
        }
        BalanceLevel& level = log_.levels.emplace_back();
        level.levelIndexRaw = now.levelIndexRaw;
        level.startSeconds = now.seconds;
        if (last_.levelIndexRaw < 0) last_ = now;  // the first reading: nothing happened before it
        Sample(now);
    }
    BalanceLevel& level = log_.levels.back();
    // The first level is made in the first frame, after the first reading.
    if (level.name.empty()) {
        const LevelController* levels = LevelController::Instance();
        if (const Level* current = levels ? levels->CurrentLevel() : nullptr) level.name = current->GetGameObject().Name();
    }
    level.seconds = now.seconds - level.startSeconds;
    level.grabs += now.lifted - last_.lifted;
    level.sales += now.sales - last_.sales;
    // Only the net change between two readings is seen: 50 earned and 30 spent in one frame count
    // as 20 earned.
    const std::int64_t goldChange = now.gold - last_.gold;
    (goldChange > 0 ? level.goldEarned : level.goldSpent) += std::abs(goldChange);
    for (std::size_t i = 0; i < now.statLevels.size(); ++i)
        if (now.statLevels[i] > last_.statLevels[i]) level.upgradesBought += now.statLevels[i] - last_.statLevels[i];
    level.statLevels = now.statLevels;
    // A sample just taken for a new level has already moved the due time on, so the same frame is
    // not sampled twice.
    if (now.seconds >= nextSampleSeconds_) Sample(now);
    last_ = now;
}

void BalanceRecorder::Sample(const Reading& reading) {
    log_.samples.push_back({reading.seconds, reading.levelIndexRaw, reading.gold, reading.statLevels});
    // Due at the next whole second: a sample at 3.4 s sets 4, and one at 6.2 s sets 7, without
    // making up for skipped seconds.
    nextSampleSeconds_ = std::floor(reading.seconds) + 1;
}

BalanceLog BalanceRecorder::Log() const {
    BalanceLog log = log_;
    // A run to a level count ends as the next level begins, which it did not play.
    if (!log.levels.empty() && !log.levels.back().finished && log.levels.back().seconds == 0) log.levels.pop_back();
    // Ends the curves at the last reading when that is later than the last sample.
    if (!log_.samples.empty() && log_.samples.back().seconds < last_.seconds)
        log.samples.push_back({last_.seconds, last_.levelIndexRaw, last_.gold, last_.statLevels});
    return log;
}

}  // namespace game
