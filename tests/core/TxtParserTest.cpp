/*
 * Checks line reading by writing exact bytes into a temporary folder, parsing the file and
 * comparing the lines that come back. Write produces the file, parser.Parse turns its path into a
 * lazy sequence, and Collect walks that sequence from start to end. Because the file is opened by
 * begin() and not by Parse, the tests can also check when errors surface, what a second walk sees
 * and how long the file stays open.
 */
#include "core/TxtParser.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ranges>
#include <string>
#include <vector>

using D_Framework::ParsedSequence;
using D_Framework::TxtParser;

namespace {

// Checked at compile time, so a change that stops the sequence from working with range algorithms
// breaks the build.
static_assert(std::ranges::input_range<ParsedSequence<std::string>>);

class TxtParserTest : public testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path reaches the parser. Binary mode keeps "\r" and "\n" exactly as given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    static std::vector<std::string> Collect(const ParsedSequence<std::string>& lines) {
        std::vector<std::string> collected;
        for (const std::string& line : lines) collected.push_back(line);
        return collected;
    }
    static std::size_t OpenFileCount() {
        // Listing the directory takes a descriptor too. Each count includes it, so it cancels out
        // when two counts are compared.
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
    }

    TestFolder folder;
    TxtParser parser;
};

TEST_F(TxtParserTest, LinesComeWithoutTheirTerminators) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(8191, 'x');  // "\r" and "\n" fall into different read buffers
    // The UTF-16 and UTF-32 inputs contain zero bytes, so they are built with an explicit length;
    // a plain literal would end at the first zero. The pair D83D DC04 is U+1F404, which is F0 9F
    // 90 84 in UTF-8.
    const Case cases[] = {
        {"empty file", "", {}},
        {"no final terminator", "a\nb", {"a", "b"}},
        {"final line feed", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"carriage return alone", "a\rb\r", {"a", "b"}},
        {"blank lines inside", "a\n\n\r\n\rb", {"a", "", "", "", "b"}},
        {"only a terminator", "\n", {""}},
        {"lf then cr is two terminators", "a\n\r", {"a", ""}},
        {"crlf across a buffer boundary", longLine + "\r\ny", {longLine, "y"}},
        {"utf-8 mark", "\xEF\xBB\xBFh\xC3\xA9\n", {"h\xC3\xA9"}},
        {"utf-8 without mark", "h\xC3\xA9", {"h\xC3\xA9"}},
        {"utf-16 le", std::string("\xFF\xFEh\0i\0\r\0\n\0\xE9\0", 12), {"hi", "\xC3\xA9"}},
        {"utf-16 be, surrogate pair", std::string("\xFE\xFF\xD8\x3D\xDC\x04\0\n\0z", 10), {"\xF0\x9F\x90\x84", "z"}},
        {"utf-32 le", std::string("\xFF\xFE\0\0a\0\0\0\n\0\0\0", 12), {"a"}},
        {"two bytes, no mark", "ab", {"ab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Collect(parser.Parse(Write("lines.txt", c.bytes))), c.lines) << c.name;
}

TEST_F(TxtParserTest, NothingIsOpenedBeforeTheFirstAdvanceAndEachWalkStartsOver) {
    const auto path = folder / "later.txt";
    const ParsedSequence<std::string> lines = parser.Parse(path);  // the file does not exist yet
    Write("later.txt", "one\ntwo\n");
    EXPECT_EQ(Collect(lines), (std::vector<std::string>{"one", "two"}));
    Write("later.txt", "three");
    EXPECT_EQ(Collect(lines), std::vector<std::string>{"three"});
}

TEST_F(TxtParserTest, FileThatCannotBeOpenedFailsOnTheFirstAdvance) {
    // The second path exists but is a directory, so a check for existence alone would not be
    // enough.
    for (const auto& path : {folder / "missing.txt", folder.Path()}) {
        const ParsedSequence<std::string> lines = parser.Parse(path);
        EXPECT_THROW((void)lines.begin(), std::filesystem::filesystem_error) << path;
    }
}

TEST_F(TxtParserTest, TheFileClosesAtItsEndAndWhenTheLoopIsLeftEarly) {
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "needs /proc to count open files";
    const auto path = Write("three.txt", "1\n2\n3\n");
    const std::size_t before = OpenFileCount();

    std::size_t whileReading = 0;
    for (const std::string& line : parser.Parse(path)) {
        EXPECT_EQ(line, "1");
        whileReading = OpenFileCount();
        break;
    }
    EXPECT_EQ(whileReading, before + 1);
    EXPECT_EQ(OpenFileCount(), before);

    const ParsedSequence<std::string> lines = parser.Parse(path);
    auto it = lines.begin();
    // begin() stands on "1"; two steps reach "3" and the third finds the end while the iterator is
    // still alive.
    for (int i = 0; i < 3; ++i) ++it;
    EXPECT_TRUE(it == lines.end());
    EXPECT_EQ(OpenFileCount(), before) << "closed at the end, before the walk is dropped";
}

}  // namespace
