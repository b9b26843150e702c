/*
 * Drives LevelController in a scratch engine with the small level templates under tests/game/data,
 * checking which template an index picks, where the level stands, what is stored under
 * CurrentLevel and what reaches the event bus. The usual path is MakeController, which stores a
 * starting index, then CreateLevel, then Advance or RunFrames to move on. The index counts up
 * without wrapping, tutorials are used up first and the loop templates then repeat. A level's
 * place depends only on how many steps the run has taken. A BusRecorder has to exist before the
 * level is created, or the first events are missed.
 */
#include "support/EngineTest.h"

#include "core/events/EventController.h"
#include "game/GameSequenceController.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace D_Framework::Events;
using game::Level;
using game::LevelController;
using platform::Vec3;

namespace {

// Writes down the level news of the bus as short strings.
struct BusRecorder {
    std::vector<std::string> events;
    // The handlers are bound to this recorder's address, so it has to stay where it was built
    // while events can arrive.
    D_EventHandler initialized{this, &BusRecorder::Initialized};
    D_EventHandler progress{this, &BusRecorder::Progress};
    D_EventHandler won{this, &BusRecorder::Won};
    D_EventHandler started{this, &BusRecorder::Started};

    BusRecorder() {
        EventController::AddListener(ObservedEventType::LevelInitialized, initialized);
        EventController::AddListener(ObservedEventType::LevelProgressChanged, progress);
        EventController::AddListener(ObservedEventType::LevelWon, won);
        EventController::AddListener(ObservedEventType::GameSequenceStarted, started);
    }
    // The event carries the level's transform, so the name written is that of the created level.
    // std::get throws on a payload of another type, so a changed event cannot slip by as a wrong
    // string.
    void Initialized(const EventPayload& p) {
        events.push_back("initialized " + std::get<LevelInitializedData>(p).levelTransform->GetGameObject().Name());
    }
    void Progress(const EventPayload& p) {
        const auto& data = std::get<LevelProgressChangedData>(p);
        events.push_back(fmt::format("progress {0}/{1}", data.currentProgress, data.targetProgress));
    }
    // The transform sent here is the next-level area's, not the level's: a win of tutorial_0 reads
    // "won NextLevelArea".
    void Won(const EventPayload& p) {
        events.push_back("won " + std::get<platform::Ref<platform::Transform>>(p)->GetGameObject().Name());
    }
    void Started(const EventPayload& p) {
        const Vec3 start = std::get<GameSequenceStartedData>(p).saucerStartPosition;
        events.push_back(fmt::format("started at {0},{1},{2}", start.x, start.y, start.z));
    }
};

class LevelControllerTest : public EngineTest {
protected:
    LevelControllerTest() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(HERDLIFT_SOURCE_DIR "/tests/game/data", report);
        EXPECT_TRUE(report.Ok()) << report.ToString();
    }
    // Shuts down here because a destructor's body runs before the members go: the library, and the
    // templates in it, still exist while the engine is taken down.
    ~LevelControllerTest() override { ShutDown(); }

    // The controller as the scene would hold it, with `tutorials` and `loops` templates.
    LevelController& MakeController(int tutorials, int loops, int storedIndex = 0) {
        // Stored before the controller exists, so that it finds this index whenever it first reads
        // it.
        engine->Preferences().SetInt("CurrentLevel", storedIndex);
        auto& controller = scene().CreateObject("Controllers").AddComponent<LevelController>();
        for (int i = 0; i < tutorials; ++i)
            controller.tutorialLevelTemplates.push_back(Template(fmt::format("levels/tutorial_{0}.json", i)));
        for (int i = 0; i < loops; ++i)
            controller.levelTemplates.push_back(Template(fmt::format("levels/loop_{0}.json", i)));
        return controller;
    }
    platform::AssetRef<platform::SceneTemplate> Template(const std::string& name) {
        return library->Get<platform::SceneTemplate>(name);
    }
    // Advances as the next-level area does, with no destroy delay, and names the level made.
    std::string Advance(LevelController& controller) {
        // The index moves first because CreateLevel builds whatever index is current. The delay of
        // 0 leaves the previous level standing, so levels pile up in the scene during a test.
        controller.IncreaseCurrentLevelIndex();
        controller.CreateLevel(0);
        return controller.CurrentLevel()->GetGameObject().Name();
    }

    std::unique_ptr<platform::AssetLibrary> library;
};

TEST_F(LevelControllerTest, TutorialLevelsComeFirstThenTheLoopRepeats) {
    LevelController& controller = MakeController(2, 3);
    platform::LogCapture log;
    controller.CreateLevel(0);
    std::vector<std::string> created{controller.CurrentLevel()->GetGameObject().Name()};
    std::vector<int> dataIndex{controller.CurrentLevelIndex()};
    for (int raw = 1; raw <= 6; ++raw) {
        created.push_back(Advance(controller));
        dataIndex.push_back(controller.CurrentLevelIndex());
        const Vec3 position = controller.CurrentLevel()->GetTransform().Position();
        // Each level stands 20 further along z than the one before, whichever template it came
        // from: raw index 6 is at z = 120.
        EXPECT_EQ(position, Vec3(0, 0, 20.0f * raw));
    }
    // With 2 tutorials, raw 0 and 1 are taken directly and later ones use (raw - 2) mod 3: raw 4
    // gives loop_2, raw 5 gives loop_0.
    EXPECT_EQ(created,
              (std::vector<std::string>{"tutorial_0", "tutorial_1", "loop_0", "loop_1", "loop_2", "loop_0", "loop_1"}));
    // From raw 2 on this index is raw mod 3, so it differs from the template built: raw 3 reports
    // 0 while loop_1 stands in the scene.
    EXPECT_EQ(dataIndex, (std::vector<int>{0, 1, 2, 0, 1, 2, 0})) << "the tutorial count is not subtracted";
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "loop_"), 5) << "only looping levels write their name";
    EXPECT_EQ(controller.CurrentLevelIndexRaw(), 6);
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 6);
}

TEST_F(LevelControllerTest, WithoutTutorialsTheLoopStartsAtOnce) {
    LevelController& controller = MakeController(0, 2);
    controller.CreateLevel(0);
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "loop_0");
    EXPECT_EQ(Advance(controller), "loop_1");
    EXPECT_EQ(Advance(controller), "loop_0");
}

TEST_F(LevelControllerTest, AlwaysCreatedIndexPinsTheTemplateButNotThePlace) {
    LevelController& controller = MakeController(2, 3, 4);
    controller.alwaysCreatedIndex = 1;
    controller.CreateLevel(0);
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "tutorial_1");
    EXPECT_EQ(controller.CurrentLevel()->GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(Advance(controller), "tutorial_1");
    EXPECT_EQ(controller.CurrentLevel()->GetTransform().Position(), Vec3(0, 0, 20));
    // The pin shows here too: raw index 5 would otherwise give 5 mod 3 = 2.
    EXPECT_EQ(controller.CurrentLevelIndex(), 1);
}

// Whatever the stored index, the run's first level stands at the origin and the next one step on.
TEST_F(LevelControllerTest, TheRunsFirstLevelStandsAtTheOriginWhateverItsIndex) {
    LevelController& controller = MakeController(2, 3, 7);
    controller.CreateLevel(0);
    EXPECT_EQ(controller.CurrentLevel()->GetTransform().Position(), Vec3(0, 0, 0));
    // Raw 7 is (7 - 2) mod 3 = 2, and the step to 8 wraps round to loop_0.
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "loop_2");
    EXPECT_EQ(Advance(controller), "loop_0");
    EXPECT_EQ(controller.CurrentLevel()->GetTransform().Position(), Vec3(0, 0, 20));
}

TEST_F(LevelControllerTest, DamagedNegativeStoredIndexStartsFromTheFirstLevel) {
    // Capturing starts before the controller is made, so the error is counted whether it is logged
    // on reading the index or on creating the level.
    platform::LogCapture log;
    LevelController& controller = MakeController(2, 3, -4);
    controller.CreateLevel(0);
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "tutorial_0");
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "-4"), 1);
}

TEST_F(LevelControllerTest, EveryPointAtOrPastTheRequirementWinsAgain) {
    LevelController& controller = MakeController(2, 3);
    BusRecorder bus;
    controller.CreateLevel(0);
    Level& level = *controller.CurrentLevel();
    // The area is hidden only once a frame has run, so the check below needs this one.
    RunFrames(1);
    EXPECT_FALSE(level.nextLevelArea->ActiveSelf()) << "hidden before the level's first frame";
    int metCount = 0;
    struct Counter {
        int* count;
        void Met() { ++*count; }
    } counter{&metCount};
    level.OnLevelScoreRequirementMet.Add({&counter, &Counter::Met});

    std::vector<bool> results;
    for (int point = 0; point < 6; ++point) results.push_back(level.TryWin());
    // The target is 5, so the fifth point wins, and the sixth wins again instead of being ignored.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, true, true}));
    // Progress is announced once at 0 before any point, and on a winning point the progress comes
    // before the win.
    EXPECT_EQ(bus.events, (std::vector<std::string>{"initialized tutorial_0", "progress 0/5", "progress 1/5",
                                                    "progress 2/5", "progress 3/5", "progress 4/5", "progress 5/5",
                                                    "won NextLevelArea", "progress 6/5", "won NextLevelArea"}));
    EXPECT_TRUE(level.nextLevelArea->ActiveSelf());
    EXPECT_EQ(metCount, 2);
}

TEST_F(LevelControllerTest, OldLevelGoesTwoAndAHalfSecondsAfterTheNextOne) {
    LevelController& controller = MakeController(2, 3);
    controller.CreateLevel(0);
    platform::Ref<Level> first = controller.CurrentLevel();
    controller.IncreaseCurrentLevelIndex();
    controller.CreateLevel(2.5f);
    // 2.5 s at 60 frames a second is 150 frames: after 149 the old level is still there, and one
    // more removes it. The Ref turns false when its object is destroyed.
    RunFrames(149);
    EXPECT_TRUE(first);
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "tutorial_1");
}

// While the old level waits for its end, both levels hear the same news; what belongs to the
// current one is what may answer a sale.
TEST_F(LevelControllerTest, OnlyTheNewestLevelIsCurrentWhileTheOldOneLingers) {
    LevelController& controller = MakeController(0, 2);
    controller.CreateLevel(0);
    // A plain reference is enough, since no frame runs in this test and the old level is never
    // removed.
    platform::Transform& oldPoint = *controller.CurrentLevel()->sellPointTransform;
    EXPECT_TRUE(controller.IsInCurrentLevel(oldPoint));
    controller.IncreaseCurrentLevelIndex();
    controller.CreateLevel(2.5f);
    Level& current = *controller.CurrentLevel();
    EXPECT_FALSE(controller.IsInCurrentLevel(oldPoint));
    EXPECT_TRUE(controller.IsInCurrentLevel(*current.sellPointTransform));
    EXPECT_TRUE(controller.IsInCurrentLevel(current.GetTransform()));
    EXPECT_FALSE(controller.IsInCurrentLevel(scene().CreateObject("Elsewhere").GetTransform()));
}

TEST_F(LevelControllerTest, DelayZeroKeepsBothLevels) {
    LevelController& controller = MakeController(2, 3);
    controller.CreateLevel(0);
    platform::Ref<Level> first = controller.CurrentLevel();
    Advance(controller);
    // 300 frames are 5 s, twice the delay used elsewhere, so a zero delay means the old level is
    // kept, not removed at once.
    RunFrames(300);
    EXPECT_TRUE(first);
    EXPECT_NE(first.Get(), controller.CurrentLevel());
}

TEST_F(LevelControllerTest, ResetThenAdvanceStoresTheOldIndexPlusOne) {
    LevelController& controller = MakeController(2, 3, 4);
    controller.alwaysCreatedIndex = 2;
    controller.ResetLevelState();
    // The reset writes 0 to the store but leaves the controller's own index at 4, which is why the
    // next increase stores 5. It also lifts the pin, back to -1.
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 0);
    EXPECT_EQ(controller.alwaysCreatedIndex, -1);
    controller.IncreaseCurrentLevelIndex();
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 5);
}

TEST_F(LevelControllerTest, TestLevelsCreatesLevelAfterLevel) {
    LevelController& controller = MakeController(2, 3);
    controller.debugLevelIterations = 3;
    controller.CreateLevel(0);
    platform::Ref<Level> first = controller.CurrentLevel();
    controller.TestLevels();
    EXPECT_EQ(controller.CurrentLevelIndexRaw(), 1) << "the first iteration runs at once";
    RunFrames(10);  // 0.167 s: the first level was scheduled 0.15 s after the second came
    EXPECT_FALSE(first);
    // 70 frames in all leave time for the remaining two iterations. Raw index 3 is then (3 - 2)
    // mod 3 = 1, hence loop_1.
    RunFrames(60);
    EXPECT_EQ(controller.CurrentLevelIndexRaw(), 3);
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), 3);
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "loop_1");
}

TEST_F(LevelControllerTest, TheIndexStopsAtTheIntegerLimitInsteadOfWrapping) {
    constexpr std::int32_t LAST = std::numeric_limits<std::int32_t>::max();
    // One below the limit, so of the three iterations only the first has room to raise the index.
    LevelController& controller = MakeController(2, 3, LAST - 1);
    controller.debugLevelIterations = 3;
    controller.CreateLevel(0);
    controller.TestLevels();
    RunFrames(60);
    EXPECT_EQ(controller.CurrentLevelIndexRaw(), LAST);
    EXPECT_EQ(engine->Preferences().GetInt("CurrentLevel", -1), LAST) << "a wrapped index would reset all progress";
    // Raw index 2^31 - 1 is looping template (2^31 - 3) mod 3 = 2, one step from the run's first.
    EXPECT_EQ(controller.CurrentLevel()->GetGameObject().Name(), "loop_2");
    EXPECT_EQ(controller.CurrentLevel()->GetTransform().Position(), Vec3(0, 0, 20));
}

TEST_F(LevelControllerTest, StartUpCreatesTheStoredLevelThenAnnouncesTheSequence) {
    MakeController(2, 3, 1);
    // Listens before the sequence component is added, as that component creates the level itself;
    // this test never calls CreateLevel.
    BusRecorder bus;
    scene().CreateObject("Sequence").AddComponent<game::GameSequenceController>();
    // Checked before any frame runs: adding the component is enough to set the rate.
    EXPECT_EQ(time().targetFrameRate, 60);
    RunFrames(1);
    // The start is announced last, so its listeners can count on a level that is already
    // initialized.
    EXPECT_EQ(bus.events, (std::vector<std::string>{"initialized tutorial_1", "progress 0/5", "started at 0,3,-6"}));
}

}  // namespace
