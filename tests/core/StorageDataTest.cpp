/*
 * Loads element storages from JSON files through the asset library and checks their contents,
 * names and validation. Each test writes its files first, then loads the folder with a report that
 * collects any errors. A loaded storage still needs InitializeData with a seed before it can give
 * elements.
 */
#include "support/TestFolder.h"
// Storages as designers write them: data files named by type, read through the asset library.
#include "core/storages/StringSeededStorage.h"
#include "core/storages/StringWeightedStorage.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class StorageDataTest : public testing::Test {
protected:
    // Output streams do not create directories, so the subfolder must exist before Write is used.
    StorageDataTest() { std::filesystem::create_directories(folder / "storages"); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    TestFolder folder;
};

TEST_F(StorageDataTest, StoragesLoadFromDataAndNameThemselvesAfterTheirFile) {
    Write("storages/names.json", R"({"type": "StringSeededStorage", "elements": ["Bessie", "Clover"]})");
    Write("storages/loot.json",
          R"({"type": "StringWeightedStorage", "elements": ["hat", "bell"], "percentages": [0, 100]})");
    platform::DataReport report;
    const auto library = platform::AssetLibrary::Load(folder, report);
    ASSERT_TRUE(report.Ok()) << report.ToString();

    const auto names = library->Get<D_Framework::StringSeededStorage>("storages/names.json");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->elements, (std::vector<std::string>{"Bessie", "Clover"}));
    platform::LogCapture log;
    names->GetElement();
    // The name in the message is the file name without folder and extension: "storages/names.json"
    // becomes "names".
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Storage names was not initialized "));

    const auto loot = library->Get<D_Framework::StringWeightedStorage>("storages/loot.json");
    ASSERT_TRUE(loot);
    // With weights 0 and 100 every draw above 0 falls to "bell", so the result does not hang on a
    // particular series.
    loot->InitializeData(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(loot->GetElement(), "bell");
}

TEST_F(StorageDataTest, WeightedStorageNeedsAPercentagePerElement) {
    Write("storages/loot.json",
          R"({"type": "StringWeightedStorage", "elements": ["hat", "bell", "bow"], "percentages": [40, 60]})");
    platform::DataReport report;
    platform::AssetLibrary::Load(folder, report);
    // Three elements against two percentages give a single error for the whole list. The assertion
    // also guards the index below.
    ASSERT_EQ(report.Errors().size(), 1u) << report.ToString();
    EXPECT_EQ(report.Errors()[0].path, "/percentages");
}

}  // namespace
