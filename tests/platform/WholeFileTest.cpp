/*
 * Checks on real folders how WriteWholeFile replaces a file, what it refuses and what it clears
 * away. It returns nothing on success and otherwise a text that names the path and the reason. Its
 * temporary files stand beside the target as the target's name, a process id and ".tmp", so the
 * tests count or look up the folder's entries after a write. Each test works in a TestFolder of
 * its own.
 */
#include "support/DeviceNode.h"
#include "support/TestFolder.h"

#include "platform/io/WholeFile.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WholeFileTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    const TestFolder folder;
    std::ofstream(folder / "report.json") << "old and longer";
    // The link holds a bare name, which counts from the link's own folder and not from the working
    // directory.
    fs::create_symlink("report.json", folder / "latest.json");

    EXPECT_EQ(platform::WriteWholeFile(folder / "latest.json", "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "latest.json"));
    EXPECT_EQ(ReadText(folder / "report.json"), "new");
    // Two entries, the file and the link: no temporary file may stay behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(WholeFileTest, APlaceThatTakesNoFileIsAnErrorNamingIt) {
    const TestFolder folder;
    // One path is itself a folder, the other lies in a folder that does not exist.
    const fs::path cases[] = {folder.Path(), folder / "missing" / "report.json"};
    for (const fs::path& path : cases) {
        const auto problem = platform::WriteWholeFile(path, "text");
        ASSERT_TRUE(problem) << path;
        EXPECT_TRUE(problem->starts_with("cannot write " + path.string() + ": ")) << *problem;
    }
    // A failed write leaves nothing behind, and does not create the missing folder either.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// What a target that takes no whole file is, and what it still is afterwards.
TEST(WholeFileTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    const TestFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    const bool device = MakeDevice(folder / "device", Device::Full);
    struct Case {
        const char* name;
        const char* kind;
        bool (*stillThere)(const fs::path&);
    };
    const Case cases[] = {
        {"pipe", "a pipe", [](const fs::path& p) { return fs::is_fifo(p); }},
        {"folder", "a folder", [](const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }},
        {"device", "a device", [](const fs::path& p) { return fs::is_character_file(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == std::string("device") && !device) continue;  // making one needs root
        const fs::path target = folder / c.name;
        // A pipe nobody reads would hold a writer for ever: the test gives up after a while.
        alarm(10);
        const auto problem = platform::WriteWholeFile(target, "text");
        // Calls off the alarm, whose signal would otherwise end the whole test program during a
        // later case.
        alarm(0);
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, "cannot write " + target.string() + ": it is " + c.kind +
                                ", not a regular file; it was left as it is");
        // The check on its own must give the very text that the write gave.
        EXPECT_EQ(platform::CheckWholeFileTarget(target), problem);
        EXPECT_TRUE(c.stillThere(target));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), device ? 3 : 2);
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of buffers that the child copied from the
    // test program, which could print output twice.
    if (child == 0) _exit(0);
    // Until its parent has waited for it, an ended process still holds its id and can pass for a
    // running one.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(WholeFileTest, TheTemporaryFilesOfEndedRunsGoWithTheNextWriteThoseOfRunningOnesStay) {
    const TestFolder folder;
    const pid_t ended = EndedProcess();
    const std::string leftovers[] = {
        fmt::format("report.json.{0}.tmp", ended),     // a run killed as it wrote
        fmt::format("report.json.{0}.tmp", getpid()),  // an earlier process of this one's id
    };
    // The parent process is sure to be running while the test does. The last two names carry no
    // process id at all, so they cannot be told to be leftovers.
    const std::string kept[] = {
        fmt::format("report.json.{0}.tmp", getppid()),  // a run still writing
        fmt::format("other.json.{0}.tmp", ended),       // another target's
        "report.json.x.tmp",
        "report.json.tmp",
    };
    for (const auto& name : leftovers) folder.Write(name, "part");
    for (const auto& name : kept) folder.Write(name, "part");

    // This single write has to do the clearing too; nothing else is called before the folder is
    // looked at.
    EXPECT_EQ(platform::WriteWholeFile(folder / "report.json", "whole"), std::nullopt);
    EXPECT_EQ(ReadText(folder / "report.json"), "whole");
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
