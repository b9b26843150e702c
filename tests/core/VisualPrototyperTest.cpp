// Visual prototyping: blocks of scene actions with their delays, the timer and key triggers that
// tick a prototyper through its blocks and its subscribers', switching triggers, and the typed
// argument assets. A stamp component records when each action reached it.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "core/MB_Utilities.h"
#include "core/prototyping/VisualActionArgs.h"
#include "core/prototyping/VisualActionArgumentFactory.h"
#include "core/prototyping/VisualActionBlock.h"
#include "core/prototyping/VisualActionButtonTrigger.h"
#include "core/prototyping/VisualActionTimerTrigger.h"
#include "core/prototyping/VisualPrototyper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace D_Framework::VisualPrototyping;
using platform::GameObject;
using platform::LogLevel;

namespace prototyping_probe {

// Records the game time of every mark it is given.
class Stamp final : public platform::Component {
public:
    struct Stamped {
        int id;
        double at;
        friend bool operator==(const Stamped&, const Stamped&) = default;
    };
    // Marks stay in the order they arrived, so a comparison index by index checks the order of the
    // actions as well as their times.
    std::vector<Stamped> marks;

    template <class O>
    static void Operations(O& o) {
        // The name "Mark" is what scene data writes as its operation. Marking takes entry 0 of
        // this list, so an operation added in front of this one would change what it calls.
        o("Mark", &Stamp::Mark);
    }
    // Game time moves on frame by frame, so actions that run in the same frame get the same time,
    // and a wait of one frame shows as a difference of FRAME.
    void Mark(std::int32_t id) { marks.push_back({id, GetTime().time}); }
};
REGISTER_COMPONENT(Stamp);

// GoogleTest finds this printer through the namespace of its argument, so it has to stay in the
// namespace of Stamp.
void PrintTo(const Stamp::Stamped& s, std::ostream* out) { *out << "mark " << s.id << " at " << s.at; }

}  // namespace prototyping_probe

namespace {

using prototyping_probe::Stamp;
constexpr double FRAME = platform::Time::HEADLESS_DELTA_TIME;

// Frames of this many seconds.
int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds / FRAME)); }

// The marks with the times given relative to `start`, each to within a thousandth of a frame.
void ExpectMarks(const Stamp& stamp, double start, const std::vector<Stamp::Stamped>& expected) {
    // An ASSERT leaves only this helper, not the test that called it. It is needed here because
    // the loop indexes both lists by the expected size.
    ASSERT_EQ(stamp.marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stamp.marks[i].id, expected[i].id) << "mark " << i;
        EXPECT_NEAR(stamp.marks[i].at - start, expected[i].at, FRAME / 1000) << "mark " << expected[i].id;
    }
}

class VisualPrototyperTest : public EngineTest {
protected:
    // This body runs before the members below are destroyed, so the shutdown happens while the
    // library and the log capture still exist. Left to the base class's destructor, it would come
    // after they are gone.
    ~VisualPrototyperTest() override { ShutDown(); }

    Stamp& MakeStamp() { return scene().CreateObject("Stamp").AddComponent<Stamp>(); }
    // An action that marks `id` on the stamp, `delay` seconds after the one before it.
    static VisualAction Marking(Stamp& stamp, int id, float delay) {
        VisualAction action;
        action.actionDelay = delay;
        // Taken by reference because the action is given the address of an entry; with a local
        // copy that address would dangle once the function returns. The lookup also relies on
        // Stamp being registered.
        const auto& operations = platform::TypeRegistry::FindComponent("Stamp")->operations;
        action.action.Add({&stamp, "Stamp", &operations[0], {platform::ActionValue{std::int32_t{id}}}});
        return action;
    }

    void Write(const std::string& file, const std::string& text) const { folder.Write(file, text); }
    // Loads the folder, expecting it valid, and builds its scene "scene.json".
    void LoadScene() {
        // The test's files must be written before this call. Loading and the template check fill
        // the same report, and the scene is built only if both left it without a problem. A
        // failure here ends the helper alone, and the calling test goes on.
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        library->CheckTemplates(scene(), report);
        ASSERT_TRUE(report.Ok()) << report.ToString();
        library->Get<platform::SceneTemplate>("scene.json")->LoadInto(scene());
    }
    // Scene data of one block: each action marks its id on the stamp after its delay.
    static std::string Block(const std::vector<std::pair<int, float>>& actions) {
        // The format string puts the delay first, so it picks its arguments by number: {0} is the
        // id and {1} the delay. Doubled braces come out as single ones. The pairs {11, 0} and
        // {-11, 3} give two entries, the second waiting 3 seconds.
        std::vector<std::string> entries;
        for (const auto& [id, delay] : actions)
            entries.push_back(fmt::format(
                R"({{ "actionDelay": {1}, "action": [ {{ "target": "Stamp", "type": "Stamp", "operation": "Mark", "argument": {0} }} ] }})",
                id, delay));
        return fmt::format(R"({{ "actionBlock": [ {0} ] }})", fmt::join(entries, ", "));
    }
    // A scene of the stamp, a prototyper with the blocks on the trigger's file, and a subscriber.
    void WriteScene(const std::string& trigger, const std::vector<std::string>& blocks,
                    const std::vector<std::string>& subscriberBlocks) {
        // The trigger is named by its file's path within the folder. An empty list of subscriber
        // blocks leaves "visualActions" an empty array, so the subscriber is present but has
        // nothing to run.
        Write("scene.json", fmt::format(R"({{ "objects": [
          {{ "name": "Stamp", "components": [ {{ "type": "Stamp" }} ] }},
          {{ "name": "Prototyper", "components": [ {{ "type": "VisualPrototyper", "visualActionTrigger": "{0}",
              "actionBlocks": [ {1} ] }} ] }},
          {{ "name": "Subscriber", "components": [ {{ "type": "VisualPrototyperSubscriber", "visualActions": [ {2} ] }} ] }}
        ] }})",
                                        trigger, fmt::join(blocks, ", "), fmt::join(subscriberBlocks, ", ")));
    }
    // Dereferences what the search finds, so the scene must already hold a stamp. The same goes
    // for the prototyper below.
    Stamp& SceneStamp() { return *scene().FindComponent<Stamp>(); }
    VisualPrototyper& Prototyper() { return *scene().FindComponent<VisualPrototyper>(); }

    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
    platform::LogCapture log;
};

// The index of a delay is also the id its action marks and the index of its expected time, so both
// lists need the same length.
struct BlockCase {
    const char* name;
    std::vector<float> delays;
    std::vector<double> expectedTimes;  // of each action, in seconds after the block ran
};
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class VisualActionBlockTest : public VisualPrototyperTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(VisualActionBlockTest, RunsTheActionsBeforeTheFirstDelayAtOnceAndEachLaterOneAfterItsOwnDelay) {
    const BlockCase& c = GetParam();
    Stamp& stamp = MakeStamp();
    GameObject& owner = scene().CreateObject("Owner");
    Stamp& ownerStamp = owner.AddComponent<Stamp>();  // any component may hold the block
    VisualActionBlock block;
    for (std::size_t i = 0; i < c.delays.size(); ++i)
        block.actionBlock.push_back(Marking(stamp, static_cast<int>(i), c.delays[i]));
    // Starting three frames in makes a wait counted from the scene's beginning, instead of from
    // the block's start, miss its expected time.
    RunFrames(3);
    const double start = time().time;
    const std::size_t routinesBefore = scene().Routines().RunningCount();

    block.ExecuteActionBlock(ownerStamp);
    // One routine serves the whole delayed part, however many delays it has: {0, 0, 1.5, 0, 2} has
    // two and still adds one. A block without a delay finishes inside the call and adds none.
    const bool delayed = std::any_of(c.delays.begin(), c.delays.end(), [](float d) { return d != 0; });
    EXPECT_EQ(scene().Routines().RunningCount(), routinesBefore + (delayed ? 1 : 0));
    // Must outlast the longest case, whose last action comes 3.5 seconds and one frame after the
    // start.
    RunFrames(300);

    std::vector<Stamp::Stamped> expected;
    for (std::size_t i = 0; i < c.expectedTimes.size(); ++i)
        expected.push_back({static_cast<int>(i), c.expectedTimes[i]});
    ExpectMarks(stamp, start, expected);
    EXPECT_EQ(scene().Routines().RunningCount(), routinesBefore) << "the delayed part ends with its last action";
}

// Each wait counts from the action before it, so the times add up. Once the delayed part has
// begun, even a delay of 0 costs a frame: in DelayFirst the second action comes at 0.5 + FRAME,
// not together with the first.
const BlockCase blockCases[] = {
    // Actions 0 and 1 at once; 2 after 1.5 s; 3 after the shortest wait (the next frame); 4 2 s later.
    {"DelaysInTheMiddle", {0, 0, 1.5f, 0, 2}, {0, 0, 1.5, 1.5 + FRAME, 3.5 + FRAME}},
    {"AllAtOnce", {0, 0, 0}, {0, 0, 0}},
    {"DelayFirst", {0.5f, 0}, {0.5, 0.5 + FRAME}},
    {"Empty", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, VisualActionBlockTest, testing::ValuesIn(blockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisualPrototyperTest, ABlockKnowsItsLongestDelayAndWhereItsDelayedPartBegins) {
    Stamp& stamp = MakeStamp();
    VisualActionBlock block;
    // An empty block has no longest delay to find and answers 0; the index -1 stands for no
    // delayed part.
    EXPECT_EQ(block.MaxBlockDelay(), 0);
    EXPECT_FALSE(block.DetermineRoutineUse().hasDelay);
    EXPECT_EQ(block.DetermineRoutineUse().delayActionIndex, -1);
    for (const float delay : {0.0f, 0.0f, 1.5f, 0.0f, 2.0f}) block.actionBlock.push_back(Marking(stamp, 0, delay));
    // The longest single delay, not the sum: 2 here, where the sum would be 3.5.
    EXPECT_EQ(block.MaxBlockDelay(), 2);
    EXPECT_TRUE(block.DetermineRoutineUse().hasDelay);
    // The index, counted from 0, of the first action with a delay. Actions 0 and 1 come before it
    // and run at once; the 0 delay at index 3 belongs to the delayed part.
    EXPECT_EQ(block.DetermineRoutineUse().delayActionIndex, 2);
}

TEST_F(VisualPrototyperTest, TheDelayedPartOfABlockGoesOnWhenItsHolderIsDestroyed) {
    // The stamp sits on an object other than the holder's, so it is still there to be marked after
    // the holder is destroyed.
    Stamp& stamp = MakeStamp();
    GameObject& owner = scene().CreateObject("Owner");
    auto& holder = owner.AddComponent<Stamp>();
    auto block = std::make_unique<VisualActionBlock>();
    block->actionBlock = {Marking(stamp, 0, 0), Marking(stamp, 1, 0.5f), Marking(stamp, 2, 0.5f)};
    block->ExecuteActionBlock(holder);
    scene().Destroy(owner);
    // From here on the delayed part can rely on neither the holder nor the block's own list of
    // actions; it has to have what it needs from the moment it started.
    block.reset();  // the block goes with its holder's settings
    // The last mark is due after 0.5 + 0.5 = 1 second, which these frames cover with some to
    // spare.
    RunFrames(70);
    ASSERT_EQ(stamp.marks.size(), 3u);
    EXPECT_EQ(stamp.marks[1].id, 1);
    EXPECT_EQ(stamp.marks[2].id, 2);
}

TEST_F(VisualPrototyperTest, ATimerTicksAfterItsTickDurationPlusTheLongestDelayOfTheBlockItRan) {
    Write("prototyping/timer.json", R"({ "type": "VisualActionTimerTrigger", "tickDuration": 1 })");
    // Longest delays 0, 3 (the subscriber's) and 0.5: ticks at 1, 2, 6 and 7.5 s. The subscriber
    // has no block 2, so it adds nothing to that tick and no delay.
    WriteScene("prototyping/timer.json",
               {Block({{0, 0}}), Block({{1, 0}}), Block({{2, 0}, {-2, 0.5f}}), Block({{3, 0}})},
               {Block({{10, 0}}), Block({{11, 0}, {-11, 3}})});
    LoadScene();
    RunFrames(1);  // the prototyper starts tracking before its first frame
    const double start = time().time;
    EXPECT_EQ(log.Count(LogLevel::Info, "Started coroutine with id 0"), 1);
    RunFrames(FramesOf(8));

    // Tick 1 comes at 1 and ran no delay, so tick 2 comes at 2. That one runs the subscriber's 3
    // second delay, which puts -11 at 5 and tick 3 at 2 + 1 + 3 = 6. Its 0.5 second delay puts
    // tick 4 at 6 + 1 + 0.5 = 7.5. Within one tick the prototyper's block marks before the
    // subscriber's.
    ExpectMarks(SceneStamp(), start, {{0, 1}, {10, 1}, {1, 2}, {11, 2}, {-11, 5}, {2, 6}, {-2, 6.5}, {3, 7.5}});
    EXPECT_EQ(Prototyper().TriggerPressCount(), 4);
    // Block 3 has no delay, so the further ticks come at 8.5 and 9.5, both within these two
    // seconds.
    RunFrames(FramesOf(2));
    EXPECT_EQ(Prototyper().TriggerPressCount(), 6) << "ticks past the last block run nothing and still count";
    EXPECT_EQ(SceneStamp().marks.size(), 8u);
}

TEST_F(VisualPrototyperTest, AKeyTriggerTicksOncePerPressUntilTheRoutineHostsBudgetIsSpent) {
    Write("prototyping/space.json", R"({ "type": "VisualActionButtonTrigger", "triggerButtonCode": "space" })");
    WriteScene("prototyping/space.json", {Block({{0, 0}}), Block({{1, 0}})}, {});
    LoadScene();
    auto& input = scene().Service<platform::Input>();
    input.QueueKey("a", 0.25);  // another key
    input.QueueKey("space", 0.5);
    RunFrames(FramesOf(0.75));
    EXPECT_EQ(Prototyper().TriggerPressCount(), 1) << "one press, one tick";
    ASSERT_EQ(SceneStamp().marks.size(), 1u);

    // Presses in consecutive frames, each one tick, as far as the budget goes.
    constexpr int PRESSES = 80;
    // The key's name is capitalised here and lower case in the trigger's file, yet it must match.
    // The last press is set for 1 second plus 79 frames, about 2.3 seconds, inside the 3 seconds
    // run below.
    for (int i = 0; i < PRESSES; ++i) input.QueueKey("Space", 1 + i * FRAME);
    RunFrames(FramesOf(3));

    // The early press ran block 0 and the first of these ran block 1. The later ones find no block
    // and only raise the count.
    EXPECT_EQ(SceneStamp().marks.size(), 2u);
    // The count includes the early press, 81 presses in all. If the constant were raised above 82,
    // they could no longer reach this number, and PRESSES would have to grow with it.
    EXPECT_EQ(Prototyper().TriggerPressCount(), D_Framework::MB_Utilities::EMERGENCY_ITERATION_COUNT - 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Emergency"), 1);
}

TEST_F(VisualPrototyperTest, SwitchingTriggersStopsTheOldOneAndKeepsTheCount) {
    Write("prototyping/timer.json", R"({ "type": "VisualActionTimerTrigger", "tickDuration": 1 })");
    Write("prototyping/space.json", R"({ "type": "VisualActionButtonTrigger", "triggerButtonCode": "space" })");
    WriteScene("prototyping/timer.json", {Block({{0, 0}}), Block({{1, 0}}), Block({{2, 0}})}, {});
    LoadScene();
    // Past the tick at 1 second and short of the next one at 2, so exactly one block has run
    // before the switch.
    RunFrames(FramesOf(1.5));
    ASSERT_EQ(Prototyper().TriggerPressCount(), 1);
    const auto timer = library->Get<VisualActionAbstractTrigger>("prototyping/timer.json");
    const auto space = library->Get<VisualActionAbstractTrigger>("prototyping/space.json");

    // Switching to the trigger already in use must leave its routine running, which the missing
    // "Stopped coroutine" message below shows.
    Prototyper().SwitchTrigger(timer);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "Attempted to set the same trigger. That is now allowed. Skipping...\n"
                        "Current Trigger: prototyping/timer.json, New Trigger: prototyping/timer.json"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Stopped coroutine"), 0);

    Prototyper().SwitchTrigger(space);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "Trigger at Prototyper was switched from prototyping/timer.json to "
                        "prototyping/space.json"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Stopped coroutine with id 0"), 1);
    // Long enough for the old timer to have ticked at 2, 3 and 4 seconds, had its routine survived
    // the switch.
    RunFrames(FramesOf(3));
    EXPECT_EQ(Prototyper().TriggerPressCount(), 1) << "the timer ticks no more";

    scene().Service<platform::Input>().QueueKey("space");
    RunFrames(2);
    EXPECT_EQ(Prototyper().TriggerPressCount(), 2);
    // The count kept across the switch also selects the block: it stood at 1, so this press runs
    // block 1 rather than starting again at block 0.
    ASSERT_EQ(SceneStamp().marks.size(), 2u);
    EXPECT_EQ(SceneStamp().marks[1].id, 1) << "the new trigger goes on with the next block";
}

struct DataCase {
    const char* name;
    const char* file;
    const char* text;
    std::string expected;  // after the file's name
};
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

class PrototypingDataTest : public VisualPrototyperTest, public testing::WithParamInterface<DataCase> {};

TEST_P(PrototypingDataTest, IsReportedAtItsPlace) {
    // The scene is never built here: loading and checking the templates must be enough to find the
    // problem.
    Write(GetParam().file, GetParam().text);
    platform::DataReport report;
    library = platform::AssetLibrary::Load(folder, report);
    library->CheckTemplates(scene(), report);
    // Compares the whole report, so a second message, or the right message at another path, fails
    // the case too.
    EXPECT_EQ(report.ToString(), (folder / GetParam().file).generic_string() + ": " + GetParam().expected + "\n");
}

// Each path leads from the file's root down to the faulty field, with list positions counted from
// 0. The last case goes through blocks and actions nested inside a component, and names an
// operation on a type that offers none.
const DataCase dataCases[] = {
    {"PrototyperWithoutTrigger", "scene.json",
     R"({ "objects": [ { "name": "P", "components": [ { "type": "VisualPrototyper" } ] } ] })",
     "/objects/0/components/0/visualActionTrigger: no trigger given"},
    {"KeyTriggerWithoutKey", "key.json", R"({ "type": "VisualActionButtonTrigger" })",
     "/triggerButtonCode: no key given"},
    {"NegativeTick", "timer.json", R"({ "type": "VisualActionTimerTrigger", "tickDuration": -1 })",
     "/tickDuration: must not be negative"},
    {"ActionOfABlock", "scene.json",
     R"({ "objects": [ { "name": "S", "components": [ { "type": "VisualPrototyperSubscriber", "visualActions": [
        { "actionBlock": [ { "action": [ { "target": "S", "type": "VisualPrototyperSubscriber", "operation": "Tick" } ] } ] } ] } ] } ] })",
     "/objects/0/components/0/visualActions/0/actionBlock/0/action/0/operation: VisualPrototyperSubscriber has no "
     "operations for scene actions"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrototypingDataTest, testing::ValuesIn(dataCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VisualActionArgumentsTest, TheFactoryMakesTheLinkedClassAndTheListHandsOutTheValues) {
    struct Case {
        VisualActionArgType type;
        const char* typeName;
        VisualActionValue value;
    };
    // The order matters: each argument is appended to the list in turn, so the indices 0, 3 and 5
    // used below mean the Int, String and Vector2 entries.
    const Case cases[] = {
        {VisualActionArgType::Int, "VisualActionIntArgument", std::int32_t{0}},
        {VisualActionArgType::Float, "VisualActionFloatArgument", 0.0f},
        {VisualActionArgType::Bool, "VisualActionBoolArgument", false},
        {VisualActionArgType::String, "VisualActionStringArgument", std::string{}},
        {VisualActionArgType::Vector3, "VisualActionVector3Argument", platform::Vec3{0}},
        {VisualActionArgType::Vector2, "VisualActionVector2Argument", platform::Vec2{0}},
        {VisualActionArgType::Color, "VisualActionColorArgument", platform::ColorRGBA{}},
    };
    VisualActionArgs args;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(VisualActionExtensions::GetLinkedArgumentType(c.type), platform::TypeRegistry::FindAsset(c.typeName));
        const auto argument = VisualActionArgumentFactory::GetElement(c.type);
        ASSERT_NE(argument, nullptr);
        // Compares the kind of value held as well as the value, so an int 0 does not pass for the
        // float 0.
        EXPECT_EQ(argument->GetArgumentValue(), c.value);
        args.args.push_back(argument);
    }
    // A number outside the listed types gives no argument instead of an error.
    EXPECT_EQ(VisualActionArgumentFactory::GetElement(static_cast<VisualActionArgType>(7)), nullptr);

    // The cast is unchecked, so the index must belong to an entry of that class. It shares the
    // object with the list, which is why the new value shows up when read through args.
    std::static_pointer_cast<VisualActionIntArgument>(args.args[0])->intValue = 7;
    std::static_pointer_cast<VisualActionStringArgument>(args.args[3])->stringValue = "moo";
    EXPECT_EQ(args.GetArgumentValueAs<std::int32_t>(0), 7);
    EXPECT_EQ(args.GetArgumentValueAs<std::string>(3), "moo");
    EXPECT_EQ(args.GetArgumentValueAs<platform::Vec2>(5), platform::Vec2(0));
    // Adds an empty pointer at index 7, after the seven arguments made above.
    args.args.emplace_back();
    EXPECT_EQ(args.GetArgumentValueAs<float>(7), std::nullopt) << "an entry without an argument stays none";
    // Values are not converted: entry 0 holds an int, so asking for a float throws, while the
    // empty entry above gives nothing back without throwing.
    EXPECT_THROW((void)args.GetArgumentValueAs<float>(0), std::bad_variant_access);
}

}  // namespace
