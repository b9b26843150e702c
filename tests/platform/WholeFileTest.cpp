/*
 * Writes files through WriteWholeFile in a temporary folder and reads them back. Success is an
 * empty optional and failure a message; in both outcomes the folder's contents are checked too, so
 * leftover files would show.
 */
#include "support/TestFolder.h"

#include "platform/io/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode compares the bytes as they are on disk.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WholeFileTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    const TestFolder folder;
    // The old text is longer than the new, so a write that did not cut the file would leave a
    // tail.
    std::ofstream(folder / "report.json") << "old and longer";
    fs::create_symlink("report.json", folder / "latest.json");

    EXPECT_EQ(platform::WriteWholeFile(folder / "latest.json", "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "latest.json"));
    EXPECT_EQ(ReadText(folder / "report.json"), "new");
    // Just the report and its link remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(WholeFileTest, APlaceThatTakesNoFileIsAnErrorNamingIt) {
    const TestFolder folder;
    const fs::path cases[] = {folder.Path(), folder / "missing" / "report.json"};
    for (const fs::path& path : cases) {
        const auto problem = platform::WriteWholeFile(path, "text");
        ASSERT_TRUE(problem) << path;
        // The system's own reason follows the colon, so only the start is compared.
        EXPECT_TRUE(problem->starts_with("cannot write " + path.string() + ": ")) << *problem;
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

}  // namespace
