// Scene actions: callback lists bound in scene data to operations that types register beside
// their fields. What a list calls and with what, how it finds the objects of a template's copy,
// and each kind of wrong entry reported at its file and place.
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneActions.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneTemplate.h"

#include <fmt/format.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using platform::GameObject;

namespace action_probe {

// Scene data gives a mood by name, and the position in the EnumNames list below links name and
// value. Both must keep the same order: "Grumpy" is the third name and arrives as 2.
enum class Mood { Calm, Happy, Grumpy };

// Note and Drawing are empty and differ only in type, which is what the case of an asset of the
// wrong type needs: a Drawing given where a Note is wanted.
class Note final : public platform::DataAsset {};
REGISTER_ASSET(Note);
class Drawing final : public platform::DataAsset {};
REGISTER_ASSET(Drawing);

// Writes down every call it gets, with its arguments.
class Recorder final : public platform::Component {
public:
    std::vector<std::string> calls;

    // Pairs the name that scene data uses with a member function. The function's parameter list
    // decides which "argument" an entry must give: none for Ping, a single value for Count, a list
    // of three values for Place. The reports spell that signature too, as in "Place(int, float,
    // bool)".
    template <class O>
    static void Operations(O& o) {
        o("Ping", &Recorder::Ping);
        o("Toggle", &Recorder::Toggle);
        o("Count", &Recorder::Count);
        o("Scale", &Recorder::Scale);
        o("Say", &Recorder::Say);
        o("Aim", &Recorder::Aim);
        o("Move", &Recorder::Move);
        o("Tint", &Recorder::Tint);
        o("Feel", &Recorder::Feel);
        o("Follow", &Recorder::Follow);
        o("Read", &Recorder::Read);
        o("Place", &Recorder::Place);
    }

    void Ping() { calls.push_back("Ping()"); }
    void Toggle(bool on) { calls.push_back(fmt::format("Toggle({})", on)); }
    void Count(std::int32_t n) { calls.push_back(fmt::format("Count({})", n)); }
    void Scale(float f) { calls.push_back(fmt::format("Scale({})", f)); }
    void Say(const std::string& text) { calls.push_back(fmt::format("Say({})", text)); }
    void Aim(platform::Vec2 at) { calls.push_back(fmt::format("Aim({}, {})", at.x, at.y)); }
    void Move(platform::Vec3 to) { calls.push_back(fmt::format("Move({}, {}, {})", to.x, to.y, to.z)); }
    // Writes all four channels, so the trace shows that a list of three gets an alpha of 1: [1,
    // 0.5, 0] is recorded as "Tint(1, 0.5, 0, 1)".
    void Tint(const platform::ColorRGBA& c) {
        calls.push_back(fmt::format("Tint({}, {}, {}, {})", c.r, c.g, c.b, c.a));
    }
    // Recorded as a number, to show that the operation gets the enum value and not the name in the
    // data.
    void Feel(Mood mood) { calls.push_back(fmt::format("Feel({})", static_cast<int>(mood))); }
    // A null object is a legal argument: an entry with "argument": null still makes the call and
    // is recorded as "Follow(none)".
    void Follow(GameObject* object) { calls.push_back(fmt::format("Follow({})", object ? object->Name() : "none")); }
    void Read(const platform::AssetRef<Note>& note) {
        calls.push_back(fmt::format("Read({})", note ? note->FileName() : "none"));
    }
    // A member function of a constant object is called the same way.
    void Place(std::int32_t row, float at, bool flipped) const {
        placed.push_back(fmt::format("Place({}, {}, {})", row, at, flipped));
    }
    // Mutable because Place is const and still has to record its call. Being a list apart from
    // calls, it does not show where Place came among the other operations.
    mutable std::vector<std::string> placed;
};
REGISTER_COMPONENT(Recorder);

// Carries the list under test as an ordinary field, so it is read from the component's "onUse" key
// like other data.
class Holder final : public platform::Component {
public:
    platform::SceneActions onUse;
    template <class V>
    static void Fields(V& v, Holder& c) {
        v("onUse", c.onUse);
    }
};
REGISTER_COMPONENT(Holder);

// Registers without an Operations function, so an entry can name a valid type that the object has
// and still find nothing to call.
class Quiet final : public platform::Component {};
REGISTER_COMPONENT(Quiet);

// The same field type as in Holder, but in a data asset, where it is refused: see
// ADataAssetCannotHoldSceneActions.
class Lever final : public platform::DataAsset {
public:
    platform::SceneActions onPull;
    template <class V>
    static void Fields(V& v, Lever& c) {
        v("onPull", c.onPull);
    }
};
REGISTER_ASSET(Lever);

}  // namespace action_probe

// One name for each enumerator, in the order of their values. The report for an unknown name lists
// them in this order as well.
template <>
inline constexpr auto platform::EnumNames<action_probe::Mood> = std::array{"Calm", "Happy", "Grumpy"};

namespace {

using action_probe::Holder;
using action_probe::Recorder;

class SceneActionsTest : public EngineTest {
protected:
    // The members are destroyed after this body but before the base class, so the engine has to
    // shut down here, while the library and the folder that its scene was built from still exist.
    ~SceneActionsTest() override { ShutDown(); }

    void Write(const std::string& file, const std::string& text) const { folder.Write(file, text); }
    // A scene of a board holding `actions`, a recorder, a lamp and a quiet object; the lines of
    // what loading and checking it reports.
    std::string LoadBoard(const std::string& actions) {
        // Both assets are written for every board, so that an entry can refer to either by file
        // name: the note as a right argument for Read, the drawing as one of the wrong type.
        Write("notes/hello.json", R"({ "type": "Note" })");
        Write("drawings/sheep.json", R"({ "type": "Drawing" })");
        // The order of the objects matters: Board comes first and Holder is its first component,
        // which fixes the place "/objects/0/components/0/onUse" in the expected reports. The
        // recorder is a child, so its target needs the full path "Shelf/Recorder".
        Write("board.json", R"({ "objects": [
          { "name": "Board", "components": [ { "type": "Holder", "onUse": )" +
                                actions + R"( } ] },
          { "name": "Shelf", "children": [ { "name": "Recorder", "components": [ { "type": "Recorder" } ] } ] },
          { "name": "Lamp" },
          { "name": "Mute", "components": [ { "type": "Quiet" } ] } ] })");
        // Loading and checking add to the same report, so an empty string means that neither found
        // anything.
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        library->CheckTemplates(scene(), report);
        return report.ToString();
    }
    // Needs a LoadBoard call before it, which fills the library. It also works when that call
    // reported errors, and the tests of wrong entries rely on this.
    void BuildBoard() { library->Get<platform::SceneTemplate>("board.json")->LoadInto(scene()); }
    // Valid only after BuildBoard, since the object and its component are taken to exist.
    Holder& Board() { return *scene().FindObject("Board")->GetComponent<Holder>(); }
    Recorder& RecorderOf() { return *scene().FindComponent<Recorder>(); }
    // Builds the start of a report line: the file's full path with forward slashes on every
    // platform, then the separator before the place within the file.
    std::string At(const std::string& file) const { return (folder / file).generic_string() + ": "; }

    // Declared before the library and so destroyed after it.
    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
};

TEST_F(SceneActionsTest, EachEntryCallsItsOperationWithItsConstantsInListOrder) {
    // Asserted rather than expected: a wrong entry is left out of the list, which would shift the
    // indices used further down.
    ASSERT_EQ(LoadBoard(R"([
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Ping" },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Toggle", "argument": true },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Count", "argument": -3 },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Scale", "argument": 0.5 },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Say", "argument": "baa" },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Aim", "argument": [1, 2] },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Move", "argument": [1, 2, 3] },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Tint", "argument": [1, 0.5, 0] },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Feel", "argument": "Grumpy" },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Follow", "argument": "Lamp" },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Follow", "argument": null },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Read", "argument": "notes/hello.json" },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Place", "argument": [2, 0.25, true] },
      { "target": "Lamp", "type": "GameObject", "operation": "SetActive", "argument": false },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Ping" }
    ])"),
              "");
    BuildBoard();
    Board().onUse.Invoke();
    // The 15 entries give 13 calls here: Place records in its own list and SetActive goes to the
    // lamp. The second Ping at the end shows that an operation may occur more than once and keeps
    // its place.
    EXPECT_EQ(RecorderOf().calls,
              (std::vector<std::string>{"Ping()", "Toggle(true)", "Count(-3)", "Scale(0.5)", "Say(baa)", "Aim(1, 2)",
                                        "Move(1, 2, 3)", "Tint(1, 0.5, 0, 1)", "Feel(2)", "Follow(Lamp)",
                                        "Follow(none)", "Read(notes/hello.json)", "Ping()"}));
    EXPECT_EQ(RecorderOf().placed, (std::vector<std::string>{"Place(2, 0.25, true)"}));
    EXPECT_FALSE(scene().FindObject("Lamp")->ActiveSelf());

    // The panel's line for an entry: the target's object, the type, the operation, the constants.
    const auto& entries = Board().onUse.Entries();
    std::array<char, 64> text{};
    // Index 12 counts from zero over the entries in the data, including both Follow entries.
    platform::Describe(entries[12], text);
    EXPECT_STREQ(text.data(), "Recorder: Recorder.Place(2, 0.25, true)");
    // The description gives the enum's name, where the recorded call shows its number 2.
    platform::Describe(entries[8], text);
    EXPECT_STREQ(text.data(), "Recorder: Recorder.Feel(Grumpy)");
    // Room for 11 characters and the terminator: "Recorder: R" is exactly 11 long. The return
    // value is the length written, without the terminator.
    std::array<char, 12> cut{};
    EXPECT_EQ(platform::Describe(entries[4], cut), cut.size() - 1);
    EXPECT_STREQ(cut.data(), "Recorder: R") << "a line too long for its buffer is cut, not overrun";
}

TEST_F(SceneActionsTest, AnEntryWhoseTargetIsGoneIsSkipped) {
    ASSERT_EQ(LoadBoard(R"([
      { "target": "Lamp", "type": "GameObject", "operation": "SetActive", "argument": false },
      { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Ping" } ])"),
              "");
    BuildBoard();
    scene().Destroy(*scene().FindObject("Lamp"));
    // Lets the frame of the Destroy call run to its end, so the lamp is really gone when the list
    // is invoked.
    RunFrames(1);
    Board().onUse.Invoke();
    EXPECT_EQ(RecorderOf().calls, (std::vector<std::string>{"Ping()"}));
    std::array<char, 64> text{};
    // The entry stays in the list at its index; only the object's name is lost, while type,
    // operation and constants can still be shown.
    platform::Describe(Board().onUse.Entries()[0], text);
    EXPECT_STREQ(text.data(), "(gone): GameObject.SetActive(false)");
}

TEST_F(SceneActionsTest, ActionsOfATemplateCallTheObjectsOfTheirOwnCopy) {
    // The target's path starts at the template's root, "Switch", a name that both copies share.
    // The name alone therefore cannot tell the two bulbs apart.
    Write("templates/switch.json", R"({ "root": { "name": "Switch",
      "components": [ { "type": "Holder", "onUse": [
        { "target": "Switch/Bulb", "type": "GameObject", "operation": "SetActive", "argument": false } ] } ],
      "children": [ { "name": "Bulb" } ] } })");
    platform::DataReport report;
    library = platform::AssetLibrary::Load(folder, report);
    library->CheckTemplates(scene(), report);
    ASSERT_TRUE(report.Ok()) << report.ToString();
    const auto switchTemplate = library->Get<platform::SceneTemplate>("templates/switch.json");
    GameObject& first = switchTemplate->Instantiate(scene(), {0, 0, 0});
    GameObject& second = switchTemplate->Instantiate(scene(), {5, 0, 0});

    // Invoking the second copy's list must switch off its own bulb only. Had the path been looked
    // up in the whole scene, the first copy's bulb could have been hit instead.
    second.GetComponent<Holder>()->onUse.Invoke();
    EXPECT_TRUE(first.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(second.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
}

struct WrongEntry {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* actions;   // the board's onUse
    std::string expected;  // the report's line after the file name
    bool kept = false;     // the entry is still called (only a key too many)
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const WrongEntry& wrong, std::ostream* out) { *out << wrong.name; }

class WrongSceneActionTest : public SceneActionsTest, public testing::WithParamInterface<WrongEntry> {};

TEST_P(WrongSceneActionTest, IsReportedAtItsPlaceAndLeftOut) {
    const std::string report = LoadBoard(GetParam().actions);
    // Compares the whole report, so a second line about the same mistake would fail the test too.
    EXPECT_EQ(report, At("board.json") + GetParam().expected + "\n");
    BuildBoard();
    EXPECT_EQ(Board().onUse.Entries().size(), GetParam().kept ? 1u : 0u) << "a wrong entry is not called";
}

constexpr const char* BOARD = "/objects/0/components/0/onUse";

// The index after the list's place is the entry, then comes the key at fault. Within a list
// argument one more index follows: "/0/argument/2" is the third value of the first entry. A
// missing key is reported at the place where it should stand. UnknownKey alone sets kept, because
// its entry is complete without the extra "delay".
const WrongEntry wrongEntries[] = {
    {"NotAList", R"({ "target": "Lamp" })", fmt::format("{}: expected a list of actions", BOARD)},
    {"NotAnEntry", R"([ "Lamp" ])",
     fmt::format(R"({}/0: expected an action: its "target", "type", "operation" and "argument")", BOARD)},
    {"NoTarget", R"([ { "type": "GameObject", "operation": "SetActive", "argument": true } ])",
     fmt::format("{}/0/target: expected the path of an object of this file", BOARD)},
    {"UnknownObject",
     R"([ { "target": "Shelf/Lamp", "type": "GameObject", "operation": "SetActive", "argument": true } ])",
     fmt::format("{}/0/target: no object 'Shelf/Lamp' in this file", BOARD)},
    {"NoType", R"([ { "target": "Lamp", "operation": "SetActive", "argument": true } ])",
     fmt::format(R"({}/0/type: expected a component type, or "GameObject" for the object itself)", BOARD)},
    {"UnknownType", R"([ { "target": "Lamp", "type": "Recordr", "operation": "Ping" } ])",
     fmt::format("{}/0/type: unknown component type 'Recordr'", BOARD)},
    {"TypeTheObjectLacks", R"([ { "target": "Lamp", "type": "Recorder", "operation": "Ping" } ])",
     fmt::format("{}/0/type: object 'Lamp' has no Recorder", BOARD)},
    {"UnknownOperation", R"([ { "target": "Lamp", "type": "GameObject", "operation": "Destroy" } ])",
     fmt::format("{}/0/operation: GameObject has no operation 'Destroy'; it has SetActive(bool)", BOARD)},
    {"TypeWithoutOperations", R"([ { "target": "Mute", "type": "Quiet", "operation": "Hush" } ])",
     fmt::format("{}/0/operation: Quiet has no operations for scene actions", BOARD)},
    {"WrongArgumentType",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Scale", "argument": "big" } ])",
     fmt::format("{}/0/argument: expected a number", BOARD)},
    {"FractionForAnInteger",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Count", "argument": 1.5 } ])",
     fmt::format("{}/0/argument: expected an integer", BOARD)},
    {"MissingArgument", R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Toggle" } ])",
     fmt::format("{}/0/argument: Toggle(bool) needs an argument", BOARD)},
    {"ArgumentForNoParameter",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Ping", "argument": 1 } ])",
     fmt::format("{}/0/argument: Ping() takes no argument", BOARD)},
    {"TooFewValues",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Place", "argument": [1, 2] } ])",
     fmt::format("{}/0/argument: expected a list of the 3 values Place(int, float, bool) takes", BOARD)},
    {"WrongValueInAList",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Place", "argument": [1, 2, "yes"] } ])",
     fmt::format("{}/0/argument/2: expected true or false", BOARD)},
    {"UnknownEnumName",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Feel", "argument": "Sleepy" } ])",
     fmt::format("{}/0/argument: expected one of Calm, Happy, Grumpy", BOARD)},
    {"AssetOfAnotherType",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Read", "argument": "drawings/sheep.json" } ])",
     fmt::format("{}/0/argument: 'drawings/sheep.json' is not a Note", BOARD)},
    {"UnknownObjectArgument",
     R"([ { "target": "Shelf/Recorder", "type": "Recorder", "operation": "Follow", "argument": "Barn" } ])",
     fmt::format("{}/0/argument: no object 'Barn' in this file", BOARD)},
    {"UnknownKey",
     R"([ { "target": "Lamp", "type": "GameObject", "operation": "SetActive", "argument": true, "delay": 1 } ])",
     fmt::format("{}/0/delay: no such setting", BOARD), true},
};

INSTANTIATE_TEST_SUITE_P(Cases, WrongSceneActionTest, testing::ValuesIn(wrongEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// The list is empty and still reported, so it is the field's type that is refused and not an entry
// in it. Loading alone finds this; CheckTemplates is not called.
TEST_F(SceneActionsTest, ADataAssetCannotHoldSceneActions) {
    Write("tables/lever.json", R"({ "type": "Lever", "onPull": [] })");
    platform::DataReport report;
    library = platform::AssetLibrary::Load(folder, report);
    EXPECT_EQ(report.ToString(), At("tables/lever.json") + "/onPull: a data asset cannot refer to scene objects\n");
}

}  // namespace
