// The slot map behind every handle of the engine: which slot an entry takes, that an erased
// entry's handles never answer again (also once its slot is reused, or its generation runs out),
// and what a walk sees while entries come and go.
#include "platform/core/SlotMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::SlotHandle;
using platform::SlotMap;

using Names = SlotMap<std::string>;

std::string Walk(Names& names) {
    std::string walked;
    for (auto [handle, name] : names) walked += (walked.empty() ? "" : " ") + name;
    return walked;
}

// Plays scripts of words on one map: "a" inserts an entry named a, "-a" erases the entry that a
// was given last.
struct Script {
    Names names;
    std::map<std::string, std::vector<SlotHandle>> given;  // every handle each name was given

    // The slot of every insert, in order.
    std::string Play(const std::string& script) {
        std::istringstream words(script);
        std::string slots;
        for (std::string word; words >> word;) {
            if (word[0] == '-') {
                names.Erase(given.at(word.substr(1)).back());
                continue;
            }
            const SlotHandle handle = names.Insert();
            *names.Get(handle) = word;
            given[word].push_back(handle);
            slots += (slots.empty() ? "" : " ") + std::to_string(handle.slot);
        }
        return slots;
    }
};

TEST(SlotMapTest, EntriesTakeFreedSlotsAndOldHandlesNeverAnswer) {
    struct Case {
        const char* what;
        const char* script;
        const char* slots;  // of each insert
        const char* live;   // in slot order
    };
    const Case cases[] = {
        {"fresh slots in order", "a b c", "0 1 2", "a b c"},
        {"the slot freed last is taken first", "a b c -a -c d e", "0 1 2 2 0", "e b d"},
        {"a reused slot does not answer the old handle", "a -a a", "0 0", "a"},
        {"erasing twice frees the slot once", "a b -a -a c d", "0 1 0 2", "c b d"},
        {"a stale erase leaves the new entry alone", "a -a b -a", "0 0", "b"},
        {"all erased", "a b -b -a", "0 1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        EXPECT_EQ(script.Play(c.script), c.slots);
        Names& names = script.names;
        EXPECT_EQ(Walk(names), c.live);

        std::istringstream words(c.live);
        std::set<std::string> live;
        for (std::string name; words >> name;) live.insert(name);
        EXPECT_EQ(names.Size(), live.size());
        // Every handle ever given answers with its own entry while that lives, and never after.
        for (const auto& [name, handles] : script.given) {
            for (std::size_t i = 0; i < handles.size(); ++i) {
                const std::string* found = names.Get(handles[i]);
                if (i + 1 == handles.size() && live.contains(name)) {
                    ASSERT_NE(found, nullptr) << name;
                    EXPECT_EQ(*found, name);
                    EXPECT_EQ(names.HandleAt(handles[i].slot), handles[i]);
                } else {
                    EXPECT_EQ(found, nullptr) << name << " #" << i;
                }
            }
        }
        EXPECT_EQ(names.Get(SlotHandle{}), nullptr) << "a default handle is always empty";
    }
}

TEST(SlotMapTest, SlotRetiresWhenItsGenerationRunsOut) {
    struct SmallHandle {
        std::uint32_t slot = 0;
        std::uint8_t generation = 0;
    };
    SlotMap<int, SmallHandle> map;
    std::vector<SmallHandle> old;
    for (int use = 1; use < 255; ++use) {
        const SmallHandle handle = map.Insert();
        ASSERT_EQ(handle.slot, 0u) << "use " << use;
        ASSERT_EQ(handle.generation, use);
        ASSERT_TRUE(map.Erase(handle));
        old.push_back(handle);
    }
    const SmallHandle next = map.Insert();
    EXPECT_EQ(next.slot, 1u) << "slot 0 is not reused once its generation would wrap";
    EXPECT_EQ(next.generation, 1);
    for (const SmallHandle handle : old) {
        EXPECT_EQ(map.Get(handle), nullptr) << int{handle.generation};
        EXPECT_FALSE(map.Erase(handle));
    }
    EXPECT_EQ(map.Size(), 1u);
    int walked = 0;
    for (auto entry : map) {
        EXPECT_EQ(entry.handle.slot, 1u);
        ++walked;
    }
    EXPECT_EQ(walked, 1);
}

TEST(SlotMapTest, WalkSkipsWhatIsErasedAheadAndVisitsWhatIsInsertedAhead) {
    Script script;
    script.Play("a b c d e");
    std::vector<std::string> visited;
    for (auto [handle, name] : script.names) {
        visited.push_back(name);
        if (name == "b") {
            // b itself and a lie behind the walk, c and d ahead; x takes c's slot, d's stays free.
            script.Play("-b -d -a -c x");
        } else if (name == "e") {
            script.Play("y z w v");  // the freed slots, all behind, then a fresh one
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "x", "e", "v"}));
    EXPECT_EQ(Walk(script.names), "y w x z e v");
}

TEST(SlotMapTest, ValuesStayInPlaceAndKeepTheirStorageForTheNextEntry) {
    SlotMap<std::vector<int>> lists;
    const SlotHandle first = lists.Insert();
    std::vector<int>* list = lists.Get(first);
    list->assign(100, 7);
    const int* storage = list->data();
    for (std::size_t i = 0; i < 3 * decltype(lists)::BLOCK_SIZE; ++i) lists.Insert();
    EXPECT_EQ(lists.Get(first), list) << "inserts that add blocks leave values where they are";

    list->clear();
    lists.Erase(first);
    const SlotHandle second = lists.Insert();
    ASSERT_EQ(second.slot, first.slot);
    EXPECT_EQ(lists.Get(second)->data(), storage) << "the next entry of a slot gets its storage";
    EXPECT_GE(lists.Get(second)->capacity(), 100u);
}

}  // namespace
