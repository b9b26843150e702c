/*
 * Writes JSON files into a test folder, loads them through the asset library, and checks both the
 * scene objects made from them and the text of the load report. Write has to come before Load,
 * which fills the library and returns the report, empty when nothing was found wrong. Templates
 * are then fetched by their path relative to the folder. Small probe components record their hooks
 * and what they could see on waking, which shows the order in which settings are read and objects
 * come alive.
 */
#include "support/EngineTest.h"
#include "support/TestFolder.h"

#include "core/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonDocument.h"
#include "platform/io/SceneTemplate.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Ref;
using platform::Vec3;

namespace probe {

// Shared by all probes because components are created from data and cannot be handed a recorder.
// It outlives a single test, so the fixture empties it.
std::vector<std::string> calls;

enum class Mode { Idle, Roam, Flee };

struct Waypoint {
    Vec3 point{0};
    float wait = 1.0f;
    // The visitor receives each key with a reference to its member, so this list decides what data
    // may set. A key that is missing here, such as "pause", is reported as no such setting.
    template <class V>
    static void Fields(V& v, Waypoint& w) {
        v("point", w.point);
        v("wait", w.wait);
    }
};

// Records its hooks and what it saw of its settings when it woke up.
class Probe final : public platform::Component {
public:
    std::int32_t count = 3;
    float speed = 1.5f;
    Mode mode = Mode::Idle;
    Ref<platform::Transform> target;
    Ref<Probe> peer;
    std::vector<Waypoint> route;
    platform::AssetRef<platform::SceneTemplate> spawn;
    // Not listed in Fields, so data cannot set it. It stays at -1 when the probe has no peer or
    // has not woken.
    std::int32_t peerCountSeenInAwake = -1;

    template <class V>
    static void Fields(V& v, Probe& c) {
        v("count", c.count);
        v("speed", c.speed);
        v("mode", c.mode);
        v("target", c.target);
        v("peer", c.peer);
        v("route", c.route);
        v("spawn", c.spawn);
    }

protected:
    void Awake() override {
        calls.push_back(GetGameObject().Name() + ":Awake");
        // If the peer's settings were read only after this Awake, the default 3 would be recorded
        // here instead of the value from the file.
        if (peer) peerCountSeenInAwake = peer->count;
    }
    void OnEnable() override { calls.push_back(GetGameObject().Name() + ":OnEnable"); }
};
// Registration lets data files name the class in a component's "type" entry.
REGISTER_COMPONENT(Probe);

// A singleton with a setting, looked up by a component that may wake before it.
class Settings final : public D_Framework::Singleton<Settings> {
public:
    // The default differs from the 9 in the test data, so a reader that sees 1 has met an instance
    // whose settings were not loaded.
    std::int32_t volume = 1;
    template <class V>
    static void Fields(V& v, Settings& c) {
        v("volume", c.volume);
    }
};
REGISTER_COMPONENT(Settings);

class SettingsReader final : public platform::Component {
public:
    std::int32_t volumeSeen = -1;

protected:
    // -2 means that the lookup gave no instance, while -1 means that this hook did not run at all.
    void Awake() override { volumeSeen = Settings::Instance() ? Settings::Instance()->volume : -2; }
};
REGISTER_COMPONENT(SettingsReader);

}  // namespace probe

// Names are matched to enumerators by position, so the order must follow Mode: "Roam" at index 1
// is Mode::Roam. The specialization stands at global scope because C++ requires a namespace that
// encloses platform.
template <>
inline constexpr auto platform::EnumNames<probe::Mode> = std::array{"Idle", "Roam", "Flee"};

namespace {

using probe::Probe;

class SceneTemplateTest : public EngineTest {
protected:
    // Removes the hooks recorded by earlier tests in the same process.
    SceneTemplateTest() { probe::calls.clear(); }
    // A destructor body runs before the members are destroyed, so the engine ends while the
    // library and the folder still exist. Left to the base class, the shutdown would come after
    // both were gone.
    ~SceneTemplateTest() override { ShutDown(); }
    void Write(const std::string& file, const std::string& text) {
        // Creates the subfolders that a name such as "levels/unknown.json" needs, because an
        // output stream does not make directories.
        fs::create_directories((folder / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(folder / file) << text;
    }
    // Loads the folder and checks its templates; returns the report's lines.
    std::string Load() {
        platform::DataReport report;
        library = platform::AssetLibrary::Load(folder, report);
        // Loading and checking write into the same report, so the returned text covers both
        // malformed files and bad settings.
        library->CheckTemplates(scene(), report);
        return report.ToString();
    }
    // generic_string gives forward slashes on every platform, as the expected report lines have
    // them.
    std::string Prefix(const std::string& file) const { return (folder / file).generic_string() + ": "; }

    TestFolder folder;
    std::unique_ptr<platform::AssetLibrary> library;
};

// References are paths that begin at the root's name: "Herd/Lead" is the child's Probe, and "Herd"
// is the root itself. The root's "spawn" names the very file it stands in, and its "count" is left
// out so that the default can be checked.
constexpr const char* HERD = R"({ "root": {
  "name": "Herd", "position": [1, 2, 3],
  "components": [ { "type": "Probe", "peer": "Herd/Lead", "mode": "Roam",
                    "route": [ { "point": [1, 0, 1] }, { "point": [2, 0, 2], "wait": 0 } ],
                    "spawn": "herd.json" } ],
  "children": [
    { "name": "Lead", "position": [0, 0, 5], "components": [ { "type": "Probe", "count": 7, "target": "Herd" } ] },
    { "name": "Resting", "active": false, "components": [ { "type": "Probe" } ] }
  ] } })";

TEST_F(SceneTemplateTest, CopyReadsEverySettingThenWakesTheHierarchyInsideTheCall) {
    Write("herd.json", HERD);
    ASSERT_EQ(Load(), "");
    const auto herd = library->Get<platform::SceneTemplate>("herd.json");
    // Drops anything recorded during Load, so the list holds only the hooks caused by Instantiate.
    probe::calls.clear();

    platform::GameObject& root = herd->Instantiate(scene(), {0, 0, 40});
    // The parent comes before its child, and each object gets Awake and OnEnable together. Resting
    // is inactive and so does not appear.
    EXPECT_EQ(probe::calls, (std::vector<std::string>{"Herd:Awake", "Herd:OnEnable", "Lead:Awake", "Lead:OnEnable"}));

    const Probe& herdProbe = *root.GetComponent<Probe>();
    const Probe& lead = *root.GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>();
    EXPECT_EQ(herdProbe.peerCountSeenInAwake, 7) << "settings of the whole copy are in place before any Awake";
    EXPECT_EQ(herdProbe.count, 3) << "settings the file leaves out keep their defaults";
    EXPECT_FLOAT_EQ(herdProbe.speed, 1.5f);
    EXPECT_EQ(herdProbe.mode, probe::Mode::Roam);
    ASSERT_EQ(herdProbe.route.size(), 2u);
    EXPECT_EQ(herdProbe.route[1].point, Vec3(2, 0, 2));
    EXPECT_FLOAT_EQ(herdProbe.route[0].wait, 1.0f);
    EXPECT_FLOAT_EQ(herdProbe.route[1].wait, 0.0f);
    // The file's reference to itself resolves to the same asset object that the library hands out.
    EXPECT_EQ(herdProbe.spawn, herd);
    EXPECT_EQ(lead.target.Get(), &root.GetTransform());

    EXPECT_EQ(root.GetTransform().Position(), Vec3(0, 0, 40)) << "the copy is placed where it was asked for";
    // The given position replaces the root's [1, 2, 3], and the child keeps its local offset: 40 +
    // 5 = 45 on z.
    EXPECT_EQ(lead.GetTransform().Position(), Vec3(0, 0, 45));

    platform::GameObject& resting = root.GetTransform().GetChild(1)->GetGameObject();
    EXPECT_FALSE(resting.ActiveSelf());
    // An inactive child wakes only when it is switched on, and its hooks run inside this call,
    // with no frame in between.
    resting.SetActive(true);
    EXPECT_EQ(probe::calls.back(), "Resting:OnEnable");
}

TEST_F(SceneTemplateTest, LookupDuringLoadFindsTheSingletonThatHasNotWokenYet) {
    // The reader is listed first so that it wakes before the singleton it looks up.
    Write("main.json", R"({ "objects": [
        { "name": "Reader", "components": [ { "type": "SettingsReader" } ] },
        { "name": "Options", "components": [ { "type": "Settings", "volume": 9 } ] } ] })");
    ASSERT_EQ(Load(), "");
    library->Get<platform::SceneTemplate>("main.json")->LoadInto(scene());
    RunFrames(1);

    EXPECT_EQ(scene().FindComponent<probe::SettingsReader>()->volumeSeen, 9);
    EXPECT_EQ(probe::Settings::Instance()->GetGameObject().Name(), "Options");
    // An instance made by the lookup would be named after its type. The placed one is called
    // "Options", so finding "Settings" would reveal a duplicate.
    EXPECT_EQ(scene().FindObject("Settings"), nullptr) << "no second, empty one was made";
}

TEST_F(SceneTemplateTest, BadSettingsAreReportedWithTheirPlace) {
    Write("herd.json", R"({ "root": { "name": "Herd", "colour": "brown", "components": [
        { "type": "Probe", "count": 2.5, "speed": "fast", "mode": "Sleep", "target": "Herd/Nobody",
          "peer": "Herd", "route": { "point": [1, 2] }, "spawn": "tables/none.json" },
        { "type": "Probe", "route": [ { "point": [1, 2], "pause": 1 } ], "spawn": 4 } ] } })");
    const std::string report = Load();
    const std::string at = Prefix("herd.json");
    // One load must report all of these instead of stopping at the first. The added line break
    // pins the end of each message, and searching leaves the order of the lines open. The first
    // probe's "peer" is not listed because "Herd" does carry a Probe.
    for (const std::string& expected : {
             at + "/root/colour: no such setting",
             at + "/root/components/0/count: expected an integer",
             at + "/root/components/0/speed: expected a number",
             at + "/root/components/0/mode: expected one of Idle, Roam, Flee",
             at + "/root/components/0/target: no object 'Herd/Nobody' in this file",
             at + "/root/components/0/route: expected a list",
             at + "/root/components/0/spawn: no data file 'tables/none.json'",
             at + "/root/components/1/route/0/point: expected [x, y, z]",
             at + "/root/components/1/route/0/pause: no such setting",
             at + "/root/components/1/spawn: expected the file name of a data asset, or null",
         })
        EXPECT_NE(report.find(expected + "\n"), std::string::npos) << "missing: " << expected << "\nreport:\n"
                                                                   << report;
    EXPECT_EQ(scene().Objects().size(), 0u) << "checking leaves nothing behind";
}

TEST_F(SceneTemplateTest, NumbersNoSettingCanHoldAreReportedWithTheirPlace) {
    Write("herd.json", R"({ "root": { "name": "Herd", "components": [
        { "type": "Probe", "count": 3000000000, "speed": -1e39, "route": [ { "point": [1, 1e39, 3e39] } ] } ] } })");
    const std::string report = Load();
    const std::string at = Prefix("herd.json") + "/root/components/0/";
    // 3000000000 is above the 32-bit maximum of 2147483647, and 1e39 is above the largest float,
    // about 3.4e38. In the point, the first coordinate is fine, so the paths name elements 1 and
    // 2.
    for (const std::string& expected : {
             at + "count: integer out of range",
             at + "speed: -1e+39 is too large for a setting",
             at + "route/0/point/1: 1e+39 is too large for a setting",
             at + "route/0/point/2: 3e+39 is too large for a setting",
         })
        EXPECT_NE(report.find(expected), std::string::npos) << "missing: " << expected << "\nreport:\n" << report;
}

TEST_F(SceneTemplateTest, NestingIsReadUpToItsLimit) {
    // Builds lists nested inside each other, for example "[[]]" for a depth of 2.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Write("deepest.json", nested(platform::MAX_JSON_DEPTH));
    Write("deeper.json", nested(platform::MAX_JSON_DEPTH + 1));
    const std::string report = Load();
    // At exactly the limit the text still parses, and the complaint is only that a bare list is no
    // data asset.
    EXPECT_NE(report.find(Prefix("deepest.json") + "/: expected a data asset"), std::string::npos) << report;
    // The list that crosses the limit is the first element of the hundredth.
    std::string tooDeep = Prefix("deeper.json");
    // Each list is element 0 of the one around it, so the path gains one "/0" per level. The
    // message below spells out 100, so it has to change together with MAX_JSON_DEPTH.
    for (std::size_t i = 0; i < platform::MAX_JSON_DEPTH; ++i) tooDeep += "/0";
    EXPECT_NE(report.find(tooDeep + ": nested deeper than 100 objects and lists\n"), std::string::npos) << report;
}

TEST_F(SceneTemplateTest, ComponentsAreFoundInChildrenInstancesAndOverrides) {
    Write("lead.json", R"({ "root": { "name": "Lead", "children": [ { "components": [ { "type": "Probe" } ] } ] } })");
    // These two templates name each other, so a search that follows templates without remembering
    // its way would not end.
    Write("a.json", R"({ "root": { "template": "b.json" } })");
    Write("b.json", R"({ "root": { "template": "a.json" } })");
    Write("main.json", R"({ "objects": [ { "name": "Herd", "children": [ { "template": "lead.json" } ] },
        { "template": "a.json", "overrides": {} }, { "template": "lead.json", "overrides": {
          "Object": { "components": [ { "type": "Settings" } ] } } } ] })");
    // The returned report is not examined, since this test is about the search. The templates can
    // be fetched in spite of the cycle.
    Load();
    const auto main = library->Get<platform::SceneTemplate>("main.json");
    EXPECT_TRUE(main->HasComponent("Probe")) << "in a child of an instance's template";
    EXPECT_TRUE(main->HasComponent("Settings")) << "added by an override";
    EXPECT_FALSE(main->HasComponent("SettingsReader"));
    EXPECT_FALSE(library->Get<platform::SceneTemplate>("a.json")->HasComponent("Probe")) << "a cycle ends the search";
}

TEST_F(SceneTemplateTest, ReferenceToAnObjectWithoutTheComponentIsReported) {
    Write("herd.json", R"({ "root": { "name": "Herd", "components": [ { "type": "Probe", "peer": "Herd/Empty" } ],
                             "children": [ { "name": "Empty" } ] } })");
    // Comparing the whole report shows that this one mistake produces one line and nothing else.
    EXPECT_EQ(Load(), Prefix("herd.json") + "/root/components/0/peer: object 'Herd/Empty' has no Probe\n");
}

TEST_F(SceneTemplateTest, FilesThatAreNoDataAreReported) {
    Write("notes.json", R"([1, 2, 3])");
    Write("broken.json", "{ \"root\": ");
    Write("levels/unknown.json", R"({ "type": "Spaceship" })");
    const std::string report = Load();
    EXPECT_NE(report.find(Prefix("notes.json") + "/: expected a data asset"), std::string::npos) << report;
    // The text written above is ten characters long, so the error at column 11 is the point where
    // the input runs out.
    EXPECT_NE(report.find(Prefix("broken.json") + "/: malformed JSON: parse error at line 1, column 11"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(Prefix("levels/unknown.json") + "/type: unknown data asset type \"Spaceship\""),
              std::string::npos)
        << report;
}

}  // namespace
