// The shipped levels and tables as a designer reads them: the farms grow harder down the list,
// bring in one new kind at a time and pay for the beam each new kind needs; the price curves
// cover every stat level and never drop from one level's tables to the next. The README's farm
// table says the same as the data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Parses the file afresh on each call, so callers can keep or change what they get. A path that
// cannot be opened leaves the stream empty, and json::parse throws on empty input, so a wrong
// template path ends the test with an exception instead of passing as missing data.
json Read(const std::string& file) {
    std::ifstream in(std::string(HERDLIFT_SOURCE_DIR "/data/") + file);
    return json::parse(in);
}

// One animal as placed in a level: its kind, and the beam level it takes to grab it. Level 0 means
// the beam can take it before any upgrade.
struct Animal {
    std::string kind;
    int beamLevel = 0;
};

// What the tests need to know of one level, gathered by FactsOf. The animals keep the order in
// which Walk met them, and a kind appears once for every animal of it, so the size of the list is
// the herd's size.
struct LevelFacts {
    std::string file, name;
    int requirement = 0;
    int crates = 0;  // tutorial objects, a point each
    std::vector<Animal> animals;
};

// Gives the first component of that type, or null when the object has none. The pointer leads into
// the json passed in, so a caller has to hold that json in a variable for as long as it uses the
// result.
const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.is_object() || !object.contains("components")) return nullptr;
    for (const json& component : object["components"])
        if (component["type"] == type) return &component;
    return nullptr;
}

// Joins two sources: the animal's template gives the kind and a default beam level, and the entry
// in the level may override the beam level alone. The template's root must have a GrabbableObject,
// because the pointer is used unchecked.
Animal AnimalOf(const json& entry) {
    const json animal = Read(entry["template"]);
    const json* grab = ComponentOf(animal["root"], "GrabbableObject");
    Animal facts{(*grab)["grabbableObjectType"].get<std::string>(), (*grab).value("beamLevelGrabThreshold", 0)};
    // An override that does not name the threshold keeps the template's. With 1 in the template,
    // an entry that says 2 gives 2, and an entry whose component leaves it out stays at 1.
    if (const json* own = ComponentOf(entry, "GrabbableObject"))
        facts.beamLevel = own->value("beamLevelGrabThreshold", facts.beamLevel);
    return facts;
}

// Goes down the level's own tree, adding to the same LevelFacts at each depth. Animals are told by
// the folder of their template. Other templates are not opened, so an animal placed inside one of
// them would not be counted.
void Walk(const json& object, LevelFacts& level) {
    if (!object.is_object()) return;
    if (object.contains("template") && std::string(object["template"]).starts_with("templates/animals/"))
        level.animals.push_back(AnimalOf(object));
    if (ComponentOf(object, "TutorialGrabbableObject")) ++level.crates;
    if (object.contains("children"))
        for (const json& child : object["children"]) Walk(child, level);
}

LevelFacts FactsOf(const std::string& file) {
    // The copy matters: Read returns a temporary, and a reference to its "root" would dangle after
    // this statement.
    const json root = Read(file)["root"];
    LevelFacts level;
    level.file = file;
    level.name = root["name"].get<std::string>();
    // A level's root is itself made from a template, whose root must have a Level component. It
    // stays in a variable because ComponentOf returns a pointer into it.
    const json farm = Read(root["template"]);
    level.requirement = (*ComponentOf(farm["root"], "Level")).value("scoreRequirement", 5);
    if (const json* own = ComponentOf(root, "Level")) level.requirement = own->value("scoreRequirement", 5);
    Walk(root, level);
    return level;
}

class ShippedLevelsTest : public testing::Test {
protected:
    // Follows main.json to everything else: its first object holds the controllers, and their
    // lists name the level and table files. List order is kept, since the tests compare neighbours
    // and use positions as indices. GoogleTest builds the fixture anew for each test, so the files
    // are read again each time.
    ShippedLevelsTest() {
        const json main = Read("main.json");
        const json& controllers = main["objects"][0]["components"];
        for (const json& component : controllers) {
            if (component["type"] == "LevelController") {
                for (const json& file : component["tutorialLevelTemplates"]) tutorials.push_back(FactsOf(file));
                for (const json& file : component["levelTemplates"]) farms.push_back(FactsOf(file));
            }
            // Copied, because main ends with the constructor while Price and Values read from
            // stats later.
            if (component["type"] == "GameStatsController") stats = component;
        }
    }
    // The price of going from `level` to the next, in the table of one per-level index.
    int Price(const std::string& list, std::size_t index, int level) const {
        return Read(stats[list][index])["elements"][level]["price"];
    }
    // What each kind sells for in the value table of one per-level index. The tests look kinds up
    // with at(), so a kind without a price there throws.
    std::map<std::string, int> Values(std::size_t index) const {
        std::map<std::string, int> values;
        const json table = Read(stats["grabbableObjectValueStorages"][index]);
        for (const json& element : table["elements"])
            values.emplace(element["grabbableObjectType"].get<std::string>(), element["value"].get<int>());
        return values;
    }

    std::vector<LevelFacts> tutorials, farms;
    json stats;
};

// Keys into the GameStatsController's data. The beam's list has to stay first, because the test of
// new kinds takes the price of a beam level from STAT_LISTS[0].
const char* const STAT_LISTS[] = {"beamRadiusUpgradeValueStorages", "speedUpgradeValueStorages",
                                  "capacityUpgradeValueStorages", "grabSpeedValueStorages"};

TEST_F(ShippedLevelsTest, TwelveFarmsAtLeastWithRisingRequirementsThatTheirHerdsCanMeet) {
    ASSERT_GE(farms.size(), 12u);
    for (std::size_t i = 1; i < farms.size(); ++i)
        EXPECT_GT(farms[i].requirement, farms[i - 1].requirement) << farms[i].file;
    // Each animal counts as one point here, so a herd smaller than the requirement could not win
    // the farm.
    for (const LevelFacts& level : farms)
        EXPECT_GE(static_cast<int>(level.animals.size()), level.requirement) << level.file;
}

TEST_F(ShippedLevelsTest, TheFirstTutorialIsWonByTheCrateAloneAndTheSecondPaysForAnUpgrade) {
    ASSERT_EQ(tutorials.size(), 2u);
    EXPECT_EQ(tutorials[0].crates, 1);
    EXPECT_TRUE(tutorials[0].animals.empty()) << "no other point to score";
    EXPECT_EQ(tutorials[0].requirement, 1);
    // Its first sale, a full cargo of the first table's capacity, covers the cheapest upgrade.
    const int capacity = Read(stats["capacityUpgradeValueStorages"][1])["elements"][0]["data"];
    // The second tutorial has raw index 1, so the capacity, values and prices all come from the
    // tables at index 1.
    const std::map<std::string, int> values = Values(1);
    // A multiset sorts the values and keeps equal ones. Animals worth 2, 1 and 1 with a capacity
    // of 2 give a first sale of 1 + 1 = 2. A herd smaller than the capacity is summed whole.
    std::multiset<int> worth;
    for (const Animal& animal : tutorials[1].animals) worth.insert(values.at(animal.kind));
    int firstSale = 0, taken = 0;
    for (const int value : worth)  // the cheapest animals, the least a sale can pay
        if (taken++ < capacity) firstSale += value;
    int cheapest = Price(STAT_LISTS[0], 1, 0);
    for (const char* list : STAT_LISTS) cheapest = std::min(cheapest, Price(list, 1, 0));
    EXPECT_GE(firstSale, cheapest);
}

TEST_F(ShippedLevelsTest, EachLevelBringsAtMostOneNewKindAndPaysForTheBeamItNeeds) {
    std::set<std::string> met;
    // Tutorials come first, then farms, so the position in this list is the raw level index.
    std::vector<LevelFacts> all = tutorials;
    all.insert(all.end(), farms.begin(), farms.end());
    for (std::size_t raw = 0; raw < all.size(); ++raw) {
        const LevelFacts& level = all[raw];
        std::map<std::string, int> fresh;  // kind -> beam level
        for (const Animal& animal : level.animals)
            if (!met.contains(animal.kind)) fresh[animal.kind] = animal.beamLevel;
        EXPECT_LE(fresh.size(), 1u) << level.file;
        for (const auto& [kind, needed] : fresh) {
            // Nothing has to be bought for such a kind, and the price lookup below would otherwise
            // ask for row -1.
            if (needed == 0) continue;
            // What the beam one level short can take here buys the level it needs.
            const std::size_t index = raw % farms.size();
            // The tables repeat after as many levels as there are farms: with twelve farms, raw
            // index 13 uses table 1.
            const std::map<std::string, int> values = Values(index);
            int reachable = 0;
            // For a kind that needs beam level 2, this sums the animals of levels 0 and 1, which
            // must pay for row 1, the step from 1 to 2.
            for (const Animal& animal : level.animals)
                if (animal.beamLevel < needed) reachable += values.at(animal.kind);
            EXPECT_GE(reachable, Price(STAT_LISTS[0], index, needed - 1)) << level.file << ": " << kind;
        }
        // Only after the checks, or the level's own animals would already count as known.
        for (const Animal& animal : level.animals) met.insert(animal.kind);
    }
    EXPECT_EQ(met.size(), 9u) << "every kind appears";
}

TEST_F(ShippedLevelsTest, PriceCurvesCoverEveryLevelRiseWithinATableAndNeverDropBetweenTables) {
    for (const char* list : STAT_LISTS) {
        SCOPED_TRACE(list);
        ASSERT_EQ(stats[list].size(), farms.size()) << "one table per per-level data index";
        const std::size_t levels = Read(stats[list][0])["elements"].size();
        EXPECT_GE(levels, 15u) << "something left to buy after thirty levels";
        for (std::size_t index = 0; index < stats[list].size(); ++index) {
            const json elements = Read(stats[list][index])["elements"];
            ASSERT_EQ(elements.size(), levels) << "every table covers the highest stat level";
            // The last row has no next level to sell, and -1 marks that. The loops below stop at
            // level + 1 < levels to leave it out of the comparisons.
            EXPECT_EQ(elements.back()["price"], -1);
            for (std::size_t level = 1; level + 1 < levels; ++level)
                EXPECT_GT(elements[level]["price"], elements[level - 1]["price"]) << index << " " << level;
            // The next index, and the first again after the last (the list loops).
            const std::size_t next = (index + 1) % stats[list].size();
            // As the last table is also compared with the first, the checks close a ring: they can
            // hold together only if a given level costs the same in every table. Raising one price
            // therefore means raising it in all of them.
            for (std::size_t level = 0; level + 1 < levels; ++level)
                EXPECT_GE(Price(list, next, static_cast<int>(level)), Price(list, index, static_cast<int>(level)))
                    << index << " -> " << next << " at level " << level;
        }
    }
}

// The cells of a README table row ("| 1 | `farm_1` | Sheep | 8 | ... |"), trimmed; empty for other lines.
std::vector<std::string> TableCells(const std::string& line) {
    std::vector<std::string> cells;
    if (!line.starts_with("| ")) return cells;
    // Starts behind the leading bar. Each further bar closes a cell, so text after the last bar is
    // dropped.
    std::size_t begin = 1;
    for (std::size_t bar = line.find('|', begin); bar != std::string::npos; bar = line.find('|', begin)) {
        const std::string cell = line.substr(begin, bar - begin);
        const std::size_t first = cell.find_first_not_of(' ');
        // A blank cell is kept as an empty string, so the columns after it do not move up.
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        begin = bar + 1;
    }
    return cells;
}

// The empty text needs its own test, since a search for a non-digit in it finds nothing. "8"
// passes, "-1" and "8.5" do not.
bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The README's table of farms: name, the kind it brings in, its requirement.
TEST_F(ShippedLevelsTest, TheReadmeTableOfFarmsIsTheData) {
    std::ifstream in(HERDLIFT_SOURCE_DIR "/README.md");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = TableCells(line);
        // Picks the farm rows out of the whole README by their shape: a number, a name in
        // backticks, anything, a number. Headings and other tables fall through.
        if (cells.size() >= 4 && IsWholeNumber(cells[0]) && cells[1].size() > 2 && cells[1].front() == '`' &&
            cells[1].back() == '`' && IsWholeNumber(cells[3]))
            rows.push_back(std::move(cells));
    }
    // Has to stop the test on a mismatch, because rows is indexed by farm below.
    ASSERT_EQ(rows.size(), farms.size());
    std::set<std::string> met;
    // Kinds met in the tutorials are not new to a farm, so they go in first.
    for (const LevelFacts& level : tutorials)
        for (const Animal& animal : level.animals) met.insert(animal.kind);
    for (std::size_t i = 0; i < farms.size(); ++i) {
        std::string fresh = "-";
        // insert reports true only for a kind not met before. A farm with none keeps the "-" that
        // the README shows.
        for (const Animal& animal : farms[i].animals)
            if (met.insert(animal.kind).second) fresh = animal.kind;
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[i][1], "`" + farms[i].name + "`");
        EXPECT_EQ(rows[i][2], fresh) << farms[i].name;
        EXPECT_EQ(std::stoi(rows[i][3]), farms[i].requirement) << farms[i].name;
    }
}

}  // namespace
