#include "support/RunGame.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A copy of the game's data folder that a case may break, and a preferences file beside it.
class GameDataTest : public testing::Test {
public:
    // Google Test makes a new fixture for each case, so a break in one copy cannot reach another
    // case or the source folder. The helpers are public because the lambdas of the broken cases
    // call them from outside the class.
    GameDataTest() { fs::copy(HERDLIFT_SOURCE_DIR "/data", folder / "data", fs::copy_options::recursive); }

    fs::path Data() const { return folder / "data"; }
    std::string Prefs() const { return (folder / "prefs.sqlite3").string(); }
    // A missing or malformed file makes parse throw, which Google Test reports as a failure of the
    // running case.
    json Read(const std::string& file) const {
        std::ifstream in(Data() / file);
        return json::parse(in);
    }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so a
    // run started afterwards reads the full text. It can be const since only the disk changes,
    // which lets a case work through a const fixture.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(Data() / file) << text; }
    // The change works on the parsed document, so it can only leave text that is valid JSON;
    // faults in the text itself need Write or EditText.
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json document = Read(file);
        change(document);
        Write(file, document.dump(2));
    }
    // As Edit, and then the text `raw` stands where the change put the placeholder RAW: for what
    // the JSON writer cannot write (numbers out of range, repeated keys, deep nesting).
    void EditText(const std::string& file, const std::function<void(json&)>& change, const std::string& raw) const {
        json document = Read(file);
        change(document);
        std::string text = document.dump(2);
        // The dumped placeholder includes its quotes, so they are replaced too: "@raw@" becomes a
        // bare 1e400, not a string. If the change forgot to put RAW anywhere, find would return
        // npos and replace would throw.
        const std::string placeholder = json(RAW).dump();
        text.replace(text.find(placeholder), placeholder.size(), raw);
        Write(file, text);
    }
    // Only its first occurrence is replaced, so it must be a text that the data does not hold
    // itself.
    static constexpr const char* RAW = "@raw@";
    // Takes the arguments by value and adds the options that tie the run to this fixture. Calls
    // within one test share the preferences file, so a later run starts from what an earlier one
    // stored. A failed run is only noted here, as ASSERT cannot be used in a function that returns
    // a value.
    json RunReport(std::vector<std::string> arguments) const {
        const std::string reportFile = (folder / "report.json").string();
        arguments.insert(arguments.end(),
                         {"--headless", "--data", Data().string(), "--prefs", Prefs(), "--report", reportFile});
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(reportFile);
        return json::parse(in);
    }

    TestFolder folder;
};

// The ground for the broken cases: the untouched copy passes, so an error reported there comes
// from the case's own change.
TEST_F(GameDataTest, ShippedDataIsValid) {
    const GameRun run = RunGame({"--validate", "--data", Data().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// One way to break the data and the report it must cause. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct BrokenCase {
    const char* name;
    std::function<void(const GameDataTest&)> breakData;
    // Begins with the file's path relative to the data folder and may stop before the end of the
    // line, since it is searched for as a part of the output.
    std::string expected;  // a line of the report
};
// Google Test finds this by its name and prints the case by it; otherwise it would show the bytes
// of the struct.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenDataTest : public GameDataTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDataTest, IsReportedWithFilePathAndReasonAndTheGameDoesNotStart) {
    GetParam().breakData(*this);
    // Joins the whole expected line to the folder as if it were a path, which puts the folder
    // before the file name. This works only while the line does not begin with a slash, as an
    // absolute right side would replace the folder.
    const std::string expected = (Data() / GetParam().expected).generic_string();
    const GameRun validation = RunGame({"--validate", "--data", Data().string()});
    EXPECT_EQ(validation.exitCode, 1) << validation.output;
    EXPECT_NE(validation.output.find(expected), std::string::npos) << "expected: " << expected << "\n"
                                                                   << validation.output;

    // The same line must appear when the game is started for play, so the check is not tied to
    // --validate. The five frames bound the run in case it does start.
    const GameRun game = RunGame({"--headless", "--frames", "5", "--data", Data().string(), "--prefs", Prefs()});
    EXPECT_EQ(game.exitCode, 1) << game.output;
    EXPECT_NE(game.output.find(expected), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("the game does not start"), std::string::npos) << game.output;
}

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// These helpers and the expected pointers name the same positions, so both must change when the
// data is reordered. On a json that may be changed, operator[] creates a missing key or list entry
// instead of failing, so an outdated position would edit something new without notice.
auto LevelComponent(json& level) -> json& { return level["root"]["components"][0]; }
// In the cases below, entry 1 holds the level lists and entry 2 the tables of the stats.
auto Controllers(json& main) -> json& { return main["objects"][0]["components"]; }
auto JoystickOf(json& main) -> json& { return main["objects"][2]["children"][0]; }
// Object 3 is also the one that MainSceneWithoutSaucer erases, so the beam hangs below the
// player's saucer.
auto Beam(json& main) -> json& { return main["objects"][3]["children"][2]["children"][0]; }
// The demo's first scene action: the timer's first block bursts the coins.
auto FirstSceneAction(json& demo) -> json& {
    return demo["objects"][5]["components"][0]["actionBlocks"][0]["actionBlock"][0]["action"][0];
}
// The pointer to what FirstSceneAction returns; its indices must stay the same as those above.
constexpr const char* FIRST_SCENE_ACTION =
    "demos/designer.json: /objects/5/components/0/actionBlocks/0/actionBlock/0/action/0";

const BrokenCase brokenCases[] = {
    {"MalformedJson", [](const auto& t) { t.Write("levels/farm_1.json", "{ \"root\": { \"name\": \"farm_1\", }"); },
     "levels/farm_1.json: /: malformed JSON: parse error at line 1"},
    {"UnknownComponentType",
     [](const auto& t) { t.Edit("levels/farm_2.json", [](json& d) { LevelComponent(d)["type"] = "Levle"; }); },
     "levels/farm_2.json: /root/components/0/type: unknown component type 'Levle'"},
    {"WrongFieldType",
     [](const auto& t) {
         t.Edit("levels/farm_2.json", [](json& d) { LevelComponent(d)["scoreRequirement"] = "five"; });
     },
     "levels/farm_2.json: /root/components/0/scoreRequirement: expected an integer"},
    {"MisspelledField",
     [](const auto& t) { t.Edit("levels/farm_2.json", [](json& d) { LevelComponent(d)["scoreRequirment"] = 5; }); },
     "levels/farm_2.json: /root/components/0/scoreRequirment: no such setting"},
    {"DanglingReference",
     [](const auto& t) {
         t.Edit("levels/farm_3.json", [](json& d) { LevelComponent(d)["nextLevelArea"] = "farm_3/Nowhere"; });
     },
     "levels/farm_3.json: /root/components/0/nextLevelArea: no object 'farm_3/Nowhere' in this file"},
    {"MissingAssetFile",
     [](const auto& t) {
         t.Edit("main.json", [](json& d) { Controllers(d)[1]["levelTemplates"][2] = "levels/farm_99.json"; });
     },
     "main.json: /objects/0/components/1/levelTemplates/2: no data file 'levels/farm_99.json'"},
    {"EmptyLoopingList",
     [](const auto& t) { t.Edit("main.json", [](json& d) { Controllers(d)[1]["levelTemplates"] = json::array(); }); },
     "main.json: /objects/0/components/1/levelTemplates: is empty"},
    {"AlwaysCreatedIndexOutsideTheLists",
     [](const auto& t) { t.Edit("main.json", [](json& d) { Controllers(d)[1]["alwaysCreatedIndex"] = 14; }); },
     "main.json: /objects/0/components/1/alwaysCreatedIndex: 14 is outside the 14 level templates"},
    {"StatTableListTooShort",
     [](const auto& t) {
         t.Edit("main.json", [](json& d) { Controllers(d)[2]["speedUpgradeValueStorages"].erase(11); });
     },
     "main.json: /objects/0/components/2/speedUpgradeValueStorages: no table for per-level data index 11"},
    {"BeamWithoutOrigin",
     [](const auto& t) { t.Edit("main.json", [](json& d) { Beam(d)["components"][0].erase("beamOrigin"); }); },
     "main.json: /objects/3/children/2/children/0/components/0/beamOrigin: the point where grabbed objects end their "
     "flight is missing"},
    {"JoystickWithoutPad",
     [](const auto& t) {
         t.Edit("main.json", [](json& d) { JoystickOf(d)["components"][1]["background"] = nullptr; });
     },
     "main.json: /objects/2/children/0/components/1/background: the pad is missing"},
    {"MissingTemplate",
     [](const auto& t) {
         t.Edit("levels/farm_1.json", [](json& d) { d["root"]["template"] = "templates/barn.json"; });
     },
     "levels/farm_1.json: /root/template: no template file 'templates/barn.json'"},
    {"TemplateCycle",
     [](const auto& t) {
         t.Edit("templates/fill_area.json", [](json& d) {
             d["root"]["children"].push_back({{"template", "templates/farm.json"}});
         });
     },
     "templates/farm.json: /root/children/5/template: template cycle: templates/farm.json -> "
     "templates/fill_area.json -> templates/farm.json"},
    {"OverrideOfAMissingObject",
     [](const auto& t) {
         t.Edit("levels/farm_2.json", [](json& d) { d["root"]["overrides"]["Walls/Northh"]["active"] = false; });
     },
     "levels/farm_2.json: /root/overrides/Walls~1Northh: no object 'Walls/Northh' in templates/farm.json"},
    {"SceneActionOfAnUnknownObject",
     [](const auto& t) {
         t.Edit("demos/designer.json", [](json& d) { FirstSceneAction(d)["target"] = "Canvas/Coins"; });
     },
     std::string(FIRST_SCENE_ACTION) + "/target: no object 'Canvas/Coins' in this file"},
    {"SceneActionOfAnUnknownType",
     [](const auto& t) { t.Edit("demos/designer.json", [](json& d) { FirstSceneAction(d)["type"] = "UI_Burst"; }); },
     std::string(FIRST_SCENE_ACTION) + "/type: unknown component type 'UI_Burst'"},
    {"SceneActionOfAnUnknownOperation",
     [](const auto& t) {
         t.Edit("demos/designer.json", [](json& d) { FirstSceneAction(d)["operation"] = "Explode"; });
     },
     std::string(FIRST_SCENE_ACTION) + "/operation: UI_BurstController has no operation 'Explode'; it has Burst(int)"},
    {"SceneActionWithAWrongArgument",
     [](const auto& t) { t.Edit("demos/designer.json", [](json& d) { FirstSceneAction(d)["argument"] = "coins"; }); },
     std::string(FIRST_SCENE_ACTION) + "/argument: expected an integer"},
    {"EmptyUpgradeTable",
     [](const auto& t) { t.Edit("tables/capacity.json", [](json& d) { d["elements"] = json::array(); }); },
     "tables/capacity.json: /elements: an upgrade table needs at least one level"},
    {"NumberBeyondTheDoubleRange",
     [](const auto& t) {
         t.EditText(
             "main.json", [](json& d) { d["objects"][3]["position"][0] = GameDataTest::RAW; }, "1e400");
     },
     "main.json: /objects/3/position/0: the number 1e400 is out of range"},
    {"NumberBeyondTheFloatRange",
     [](const auto& t) { t.Edit("tables/speed.json", [](json& d) { d["elements"][1]["data"] = 1e39; }); },
     "tables/speed.json: /elements/1/data: 1e+39 is too large for a setting"},
    {"RepeatedKey",
     [](const auto& t) {
         t.EditText(
             "levels/farm_2.json", [](json& d) { LevelComponent(d)["scoreRequirement"] = GameDataTest::RAW; },
             R"(5, "scoreRequirement": 50)");
     },
     "levels/farm_2.json: /root/components/0/scoreRequirement: the key appears twice in this object"},
    // Each object adds an object and a list to the nesting: the 101st level is the 50th
    // "children" list.
    {"ChildrenNestedTooDeep",
     [](const auto& t) {
         t.EditText(
             "levels/farm_1.json", [](json& d) { d["root"]["children"][0] = GameDataTest::RAW; },
             Repeat(R"({"name": "c", "children": [)", 2000) + Repeat("]}", 2000));
     },
     "levels/farm_1.json: /root" + Repeat("/children/0", 49) + "/children: nested deeper than 100 objects and lists"},
    {"SettingNestedTooDeep",
     [](const auto& t) {
         t.EditText(
             "main.json", [](json& d) { Controllers(d)[1]["levelTemplates"] = GameDataTest::RAW; },
             Repeat("[", 10000) + Repeat("]", 10000));
     },
     "main.json: /objects/0/components/1/levelTemplates" + Repeat("/0", 95) + ": nested deeper than 100"},
    {"FileTooBig", [](const auto& t) { t.Write("templates/huge.json", "{}" + std::string(4194303, ' ')); },
     "templates/huge.json: /: the file is 4194305 bytes; a data file holds at most 4194304 bytes"},
    {"UnreadableEntry", [](const auto& t) { fs::create_symlink("loop.json", t.Data() / "levels/loop.json"); },
     "levels/loop.json: /: cannot read: Too many levels of symbolic links"},
    {"EmptyMainScene", [](const auto& t) { t.Write("main.json", R"({"objects": []})"); },
     "main.json: /objects: no object carries a LevelController"},
    {"MainSceneWithoutSaucer", [](const auto& t) { t.Edit("main.json", [](json& d) { d["objects"].erase(3); }); },
     "main.json: /objects: no object carries a Saucer (the player's saucer)"},
    {"StatValueBeyondAnyUpgrade",
     [](const auto& t) { t.Edit("tables/speed.json", [](json& d) { d["elements"][1]["data"] = 1e30; }); },
     "tables/speed.json: /elements/1/data: 1e+30 is outside the values a stat may have (0 to 1000000)"},
    {"NegativePrice",
     [](const auto& t) { t.Edit("tables/beam_radius.json", [](json& d) { d["elements"][0]["price"] = -5; }); },
     "tables/beam_radius.json: /elements/0/price: -5 is not a price"},
    {"NegativeObjectValue",
     [](const auto& t) { t.Edit("tables/object_values.json", [](json& d) { d["elements"][1]["value"] = -2; }); },
     "tables/object_values.json: /elements/1/value: -2 is not an amount of gold"},
    {"NegativeScoreRequirement",
     [](const auto& t) { t.Edit("levels/farm_2.json", [](json& d) { LevelComponent(d)["scoreRequirement"] = -1; }); },
     "levels/farm_2.json: /root/components/0/scoreRequirement: a score requirement cannot be negative"},
    {"NegativeSaucerSpeed",
     [](const auto& t) {
         t.Edit("main.json", [](json& d) { d["objects"][3]["components"][1]["movementSpeed"] = -6; });
     },
     "main.json: /objects/3/components/1/movementSpeed: a speed cannot be negative"},
    {"FillAreaThatNeverFills",
     [](const auto& t) {
         t.Edit("templates/farm.json", [](json& d) { d["root"]["children"][6]["components"][0]["fillSpeed"] = 0; });
     },
     "templates/farm.json: /root/children/6/components/0/fillSpeed: expected degrees per frame above 0"},
    {"AlwaysCreatedIndexAtTheIntegerLimit",
     [](const auto& t) { t.Edit("main.json", [](json& d) { Controllers(d)[1]["alwaysCreatedIndex"] = 2147483647; }); },
     "main.json: /objects/0/components/1/alwaysCreatedIndex: 2147483647 is outside the 14 level templates"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDataTest, testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, AFolderWithoutGameDataIsReported) {
    const struct {
        // Hides the fixture's folder only inside this struct; the initialisers below it still mean
        // the fixture's.
        fs::path folder;
        std::string expected;
    } cases[] = {
        {"/proc", "/proc/main.json: /: the main scene is missing"},
        {folder / "nowhere", (folder / "nowhere").generic_string() + ": /: no such data folder"},
        {Data() / "main.json", "main.json: /: no such data folder"},
    };
    // The cases are a folder without a main scene, a path with nothing there and a file in place
    // of a folder. The last gives only the end of its path, which is enough for a search within
    // the output.
    for (const auto& [data, expected] : cases) {
        const GameRun run = RunGame({"--validate", "--data", data.string()});
        EXPECT_EQ(run.exitCode, 1) << data << "\n" << run.output;
        EXPECT_NE(run.output.find(expected), std::string::npos) << "expected: " << expected << "\n" << run.output;
    }
}

TEST_F(GameDataTest, StartUpRunsTheLevelChainAndTheStoreKeepsTheLevel) {
    const json first = RunReport({"--frames", "60", "--dev", "--command", "TestLevels"});
    // TestLevels advances at once and then every 0.25 s: four times within the first second.
    EXPECT_EQ(first["frames"], 60);
    EXPECT_NEAR(first["seconds"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(first["levelIndexRaw"], 4);

    const json second = RunReport({"--frames", "2"});
    EXPECT_EQ(second["levelIndexRaw"], 4) << "the second run starts from the stored level";
    EXPECT_EQ(second["score"], 0);
    json farm = Read("levels/farm_3.json");
    EXPECT_EQ(second["scoreRequirement"], LevelComponent(farm)["scoreRequirement"])
        << "raw index 4 is the third looping level, farm_3";
    EXPECT_EQ(second["gold"], 0);
    EXPECT_EQ(second["stats"], (json{{"BeamRadius", 0}, {"Speed", 0}, {"Capacity", 0}, {"GrabSpeed", 0}}));
}

TEST_F(GameDataTest, DeveloperCommandsRunAfterStartUp) {
    const GameRun run = RunGame({"--headless", "--frames", "3", "--data", Data().string(), "--prefs", Prefs(),
                                 "--dev", "--command", "AddGoldTest", "--command", "WinLevel"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const json report = RunReport({"--frames", "1"});
    EXPECT_EQ(report["gold"], 100000);

    const GameRun unknown = RunGame({"--headless", "--dev", "--command", "FlyToTheMoon"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("unknown developer command 'FlyToTheMoon'; known: AddGoldTest,"), std::string::npos)
        << unknown.output;

    // Without --dev a player cannot reach them: the command line refuses and nothing is saved.
    const GameRun player = RunGame({"--headless", "--frames", "3", "--data", Data().string(), "--prefs", Prefs(),
                                    "--command", "AddGoldTest"});
    EXPECT_EQ(player.exitCode, 2) << player.output;
    EXPECT_NE(player.output.find("--dev"), std::string::npos) << player.output;
    EXPECT_EQ(RunReport({"--frames", "1"})["gold"], 100000) << "the gold of the developer's run, no more";
}

}  // namespace
