// The saved progress under a hard kill: a headless run earns gold and advances the level every
// frame and is killed with SIGKILL at a random moment, over and over, on the same store.
#include "support/GameStats.h"
#include "support/TestFolder.h"

#include "game/GameStatsController.h"
#include "game/LevelController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/io/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>

namespace {

using game::GameStatsController;
using game::LevelController;

constexpr int KILLS = 40;
// Every few kills land early, while the child opens the store; the others once it has saved its
// first frame, while it writes (several writes a frame, a frame every few dozen microseconds).
constexpr int EARLY_KILL_EVERY = 5;
constexpr int LONGEST_EARLY_WAIT_US = 3000;
constexpr int LONGEST_WAIT_US = 5000;
// A child the test failed to kill stops by itself after this many frames.
constexpr int FRAME_LIMIT = 100000;

struct Progress {
    std::int32_t gold;
    std::int32_t level;
};

// Earns one gold and advances one level a frame; once both are saved, says so through `fd`.
class Earner final : public platform::Component {
public:
    int fd = -1;

protected:
    void Update() override {
        GameStatsController* stats = GameStatsController::Instance();
        LevelController* levels = LevelController::Instance();
        stats->TryChangeGoldCount(1);
        levels->IncreaseCurrentLevelIndex();
        const Progress saved{stats->statsState.goldCount, levels->CurrentLevelIndexRaw()};
        if (write(fd, &saved, sizeof saved) != sizeof saved) _exit(2);
    }
};

[[noreturn]] void RunUntilKilled(const std::filesystem::path& store, int fd) {
    platform::Engine engine{platform::OpenPreferencesFile(store)};
    platform::Scene& scene = engine.GetScene();
    AddGameStats(scene);
    scene.CreateObject("Levels").AddComponent<LevelController>();
    scene.CreateObject("Earner").AddComponent<Earner>().fd = fd;
    for (int frame = 0; frame < FRAME_LIMIT; ++frame) engine.RunFrame(platform::Time::HEADLESS_DELTA_TIME);
    _exit(3);
}

// What the store holds, read the way the game starts: through the opener.
Progress Stored(const std::filesystem::path& path) {
    const auto store = platform::OpenPreferencesFile(path);
    return {store->GetInt(GameStatsController::GOLD_COUNT_PREFS_KEY, 0),
            store->GetInt(LevelController::CURRENT_LEVEL_INDEX_PREFS_KEY, 0)};
}

TEST(SavedProgressKillTest, EveryCommittedValueSurvivesAKillAtAnyMoment) {
    const TestFolder folder;
    const std::filesystem::path path = folder / "prefs.sqlite3";
    std::mt19937 random(20261223);
    Progress known{0, 0};  // the last progress known to be committed
    platform::LogCapture log;

    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(kill);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(channel[0]);
            RunUntilKilled(path, channel[1]);
        }
        close(channel[1]);
        Progress reported{};
        const bool early = kill % EARLY_KILL_EVERY == 0;
        if (!early) {
            ASSERT_EQ(read(channel[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
            known = reported;
        }
        const int longest = early ? LONGEST_EARLY_WAIT_US : LONGEST_WAIT_US;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, longest)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended by itself: " << status;

        while (read(channel[0], &reported, sizeof reported) == sizeof reported) known = reported;
        close(channel[0]);

        // The kill may land after a write and before its report: gold is saved first, then the
        // level, so the store is at most one step ahead, and the level never ahead of the gold.
        const Progress stored = Stored(path);
        EXPECT_GE(stored.gold - known.gold, 0);
        EXPECT_LE(stored.gold - known.gold, 1);
        EXPECT_GE(stored.level - known.level, 0);
        EXPECT_LE(stored.level - known.level, stored.gold - known.gold);
        known = stored;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);  // no integrity failure, nothing unreadable
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// Hands every call on to the file's store and kills the process just before the `count`-th write
// of `key`, as a debugger stop followed by a kill would.
class KilledBeforeAWrite final : public platform::PreferencesStore {
public:
    KilledBeforeAWrite(std::unique_ptr<platform::PreferencesStore> store, std::string_view key, int count)
        : store_(std::move(store)), key_(key), left_(count) {}

    void SetInt(std::string_view key, std::int32_t value) override {
        if (key == key_ && --left_ == 0) ::kill(getpid(), SIGKILL);
        store_->SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override { store_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { store_->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return store_->GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override { return store_->GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store_->GetString(key, fallback);
    }
    void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
    void BeginTransaction() override { store_->BeginTransaction(); }
    void CommitTransaction() override { store_->CommitTransaction(); }

private:
    std::unique_ptr<platform::PreferencesStore> store_;
    std::string key_;
    int left_;
};

// A purchase saves twice (the gold paid, then the stat bought); the kill comes between the two.
TEST(SavedProgressKillTest, APurchaseKilledBetweenItsTwoSavesKeepsTheGoldOrGivesTheUpgrade) {
    const TestFolder folder;
    const std::filesystem::path path = folder / "prefs.sqlite3";
    platform::OpenPreferencesFile(path)->SetInt(GameStatsController::GOLD_COUNT_PREFS_KEY, 41);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        platform::Engine engine{std::make_unique<KilledBeforeAWrite>(platform::OpenPreferencesFile(path),
                                                                     GameStatsController::GOLD_COUNT_PREFS_KEY, 2)};
        platform::Scene& scene = engine.GetScene();
        scene.CreateObject("Levels").AddComponent<LevelController>();
        StatTables tables;
        tables.grabSpeed = {{1, 15}, {2, -1}};
        AddGameStats(scene, tables).TryBuyStatUpgrade(game::GameStatType::GrabSpeed, 15);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the purchase ended by itself: " << status;

    const auto store = platform::OpenPreferencesFile(path);
    const std::int32_t gold = store->GetInt(GameStatsController::GOLD_COUNT_PREFS_KEY, -1);
    const std::int32_t grabSpeed = store->GetInt(GameStatsController::GRAB_SPEED_PREFS_KEY, 0);
    EXPECT_TRUE((gold == 41 && grabSpeed == 0) || (gold == 26 && grabSpeed == 1))
        << "gold " << gold << ", GrabSpeed " << grabSpeed;
}

}  // namespace
