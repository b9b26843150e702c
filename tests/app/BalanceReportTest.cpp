// The balance report: levels.csv reads back to the run's figures, report.html carries the three
// charts that are also written on their own, level names from the data cannot break either
// format, and short or empty runs still give whole files with no NaN in them.
#include "app/BalanceReport.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::BalanceLevel;
using game::BalanceLog;
using game::BalanceSample;

// A whole report is these five files, and each is scanned for broken numbers. The three in CHARTS
// must pass IsWellFormed as well.
constexpr const char* FILES[] = {"levels.csv", "report.html", "gold.svg", "seconds-per-level.svg", "stats.svg"};
constexpr const char* CHARTS[] = {"gold.svg", "seconds-per-level.svg", "stats.svg"};

// A file that cannot be opened reads as empty text, with no error of its own.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// getline drops the separators and yields no empty part after a last one, so "a\nb\n" gives two
// parts. Quotes mean nothing here, so a CSV row is split only where its level name holds no comma.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// The search moves on by one character after each match, so overlapping matches count too: "aa" is
// in "aaa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Whether XML's tags nest and every '&' starts one of the entities the report writes.
bool IsWellFormed(const std::string& xml) {
    // The names of the tags still open, innermost last.
    std::vector<std::string> open;
    for (std::size_t at = 0; at < xml.size(); ++at) {
        if (xml[at] == '&') {
            constexpr std::array<std::string_view, 5> ENTITIES{"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
            // A view of the text from the '&' on, so nothing is copied to compare it with the
            // entities.
            const std::string_view rest = std::string_view(xml).substr(at);
            if (std::none_of(ENTITIES.begin(), ENTITIES.end(), [rest](auto entity) { return rest.starts_with(entity); }))
                return false;
        }
        if (xml[at] != '<') continue;
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos) return false;
        const std::string tag = xml.substr(at + 1, end - at - 1);
        // The search for the name's end starts at 1 to pass over a closing tag's own slash. "/svg"
        // gives "svg", and `rect x="1"/` gives "rect". With no end found the count is huge, and
        // substr stops at the end of the tag.
        const std::string name = tag.substr(tag[0] == '/' ? 1 : 0, tag.find_first_of(" /\n", 1) - (tag[0] == '/'));
        if (tag[0] == '/') {
            // A closing tag must match the innermost open one, so <g><text></g></text> fails at
            // </g>.
            if (open.empty() || open.back() != name) return false;
            open.pop_back();
        } else if (tag.back() != '/') {
            // Only a tag without a slash at its end waits for a closing one; <rect/> leaves the
            // stack as it was.
            open.push_back(name);
        }
        at = end;
    }
    // A tag left open fails here. Text without tags passes.
    return open.empty();
}

// A number that went wrong, written as text: nan, -nan, inf, infinity, in any case, at the start
// of a word.
bool HoldsNonFinite(const std::string& text) {
    std::string lower(text);
    // The parameter is an unsigned char because std::tolower is undefined for a negative value,
    // which a plain char of a UTF-8 name can have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A lower-case letter just before the match means the middle of a word, so "finance" does not
    // count, while "-nan" and "=inf" do.
    for (const std::string_view word : {"nan", "inf"})
        for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
            if (at == 0 || !std::islower(static_cast<unsigned char>(lower[at - 1]))) return true;
    return false;
}

// The counts and stat levels are left at their defaults, for the caller to set where a test needs
// them.
BalanceLevel Level(std::int32_t index, std::string name, double start, double seconds, bool finished = true) {
    BalanceLevel level;
    level.levelIndexRaw = index;
    level.name = std::move(name);
    level.startSeconds = start;
    level.seconds = seconds;
    level.finished = finished;
    return level;
}

// Two tutorials and a farm the run ended in, sampled each second.
BalanceLog Fixture(const std::string& farmName = "farm_1") {
    BalanceLog log;
    // Each level starts where the one before ended: 0 + 20 = 20, then 20 + 40 = 60. The farm runs
    // on to 154.25, just past the last sample at 154.
    log.levels = {Level(0, "tutorial_1", 0, 20), Level(1, "tutorial_2", 20, 40), Level(2, farmName, 60, 94.25, false)};
    BalanceLevel& farm = log.levels[2];
    farm.grabs = 17;
    farm.sales = 5;
    farm.goldEarned = 1250;
    farm.goldSpent = 300;
    farm.upgradesBought = 2;
    farm.statLevels = {1, 0, 1, 0};
    for (int second = 0; second <= 154; ++second) {
        BalanceSample sample;
        sample.seconds = second;
        // A level's first second belongs to it: second 19 is still level 0, 20 is level 1 and 60
        // is level 2.
        sample.levelIndexRaw = second < 20 ? 0 : second < 60 ? 1 : 2;
        // The 300 gold leave between two samples, so the curve falls once: 600 at second 100, then
        // 606 - 300 = 306 at 101. This is the farm's goldSpent.
        sample.gold = second * 6 - (second > 100 ? 300 : 0);
        // The two upgrades come after seconds 100 and 120, and the last sample ends at the farm's
        // own statLevels.
        sample.statLevels = {second > 100 ? 1 : 0, 0, second > 120 ? 1 : 0, 0};
        log.samples.push_back(sample);
    }
    return log;
}

TEST(BalanceReportTest, LevelsCsvHasAHeaderAndARowPerLevelThatReadsBackToItsFigures) {
    const TestFolder folder;
    ASSERT_EQ(game::WriteBalanceReport(folder, Fixture()), std::nullopt);
    const std::vector<std::string> lines = Split(ReadText(folder / "levels.csv"), '\n');
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "level,name,seconds,grabs,sales,goldEarned,goldSpent,upgradesBought,BeamRadius,Speed,Capacity,GrabSpeed,"
              "finished");
    const std::vector<std::string> farm = Split(lines[3], ',');
    ASSERT_EQ(farm.size(), 13u) << lines[3];
    EXPECT_EQ(farm[0], "2");
    EXPECT_EQ(farm[1], "farm_1");
    // The value survives the three decimals of the file and is exact in binary, so it can be
    // compared without a tolerance.
    EXPECT_EQ(std::stod(farm[2]), 94.25);
    // The other cells are compared as text, so a count written as "17.0" would fail too.
    EXPECT_EQ(std::vector(farm.begin() + 3, farm.end()),
              (std::vector<std::string>{"17", "5", "1250", "300", "2", "1", "0", "1", "0", "false"}));
    EXPECT_EQ(Split(lines[1], ',').back(), "true");
}

// A name is quoted only when it needs to be, and a quote inside it is doubled. The last case shows
// that a plain name stays bare.
TEST(BalanceReportTest, NamesWithASeparatorQuoteOrLineBreakAreQuotedInTheCsv) {
    const struct {
        const char* name;
        const char* field;
    } cases[] = {
        {"farm, north", R"("farm, north")"},
        {R"(the "big" farm)", R"("the ""big"" farm")"},
        {"two\nlines", "\"two\nlines\""},
        {"farm_2", "farm_2"},
    };
    for (const auto& [name, field] : cases) {
        const TestFolder folder;
        ASSERT_EQ(game::WriteBalanceReport(folder, Fixture(name)), std::nullopt);
        // The whole text is searched, since Split would cut these names apart. The level index
        // before the field and the seconds and grabs after it pin both its ends, so a stray quote
        // on either side fails.
        EXPECT_NE(ReadText(folder / "levels.csv").find(std::string("\n2,") + field + ",94.250,17,"), std::string::npos)
            << name;
    }
}

TEST(BalanceReportTest, TheReportHoldsTheThreeChartsAndEscapesLevelNames) {
    const TestFolder folder;
    // The name holds all five characters that IsWellFormed knows an entity for.
    ASSERT_EQ(game::WriteBalanceReport(folder, Fixture(R"(<b>"Tom" & 'Jerry'</b>)")), std::nullopt);
    const std::string html = ReadText(folder / "report.html");
    const std::string escaped = "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;";
    EXPECT_NE(html.find("<title>Herdlift balance report</title>"), std::string::npos);
    EXPECT_EQ(Count(html, "<svg "), 3u);
    EXPECT_NE(html.find("<td>" + escaped + "</td>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    for (const char* chart : CHARTS) {
        const std::string svg = ReadText(folder / chart);
        // The chart's file must stand in the page character for character, not merely look alike.
        EXPECT_NE(html.find(svg), std::string::npos) << chart << " is not the report's chart";
        EXPECT_TRUE(IsWellFormed(svg)) << chart;
        EXPECT_EQ(svg.find("<b>"), std::string::npos) << chart;
    }
    // The gold chart names each level where it began, the bars name each level under its bar.
    EXPECT_NE(ReadText(folder / "gold.svg").find(escaped), std::string::npos);
    EXPECT_NE(ReadText(folder / "seconds-per-level.svg").find(escaped), std::string::npos);
}

TEST(BalanceReportTest, ShortAndEmptyRunsStillWriteWholeFilesWithFiniteNumbers) {
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    // One sample and no level: there is no time span to spread a chart over.
    BalanceLog oneSample;
    oneSample.samples.push_back({});
    BalanceLog zeroSeconds;
    zeroSeconds.levels = {Level(2, "farm_1", 0, 0, false)};
    // Two equal samples and a level of no length, so a scale that divides by the time passed would
    // divide by zero.
    zeroSeconds.samples = {BalanceSample{}, BalanceSample{}};
    BalanceLog noGold = Fixture();
    // The highest gold is 0 here, which a vertical scale must not divide by.
    for (BalanceSample& sample : noGold.samples) sample.gold = 0;
    BalanceLog singleLevel = Fixture();
    // Only the farm is left, still with index 2, while the samples go on naming levels 0 and 1.
    singleLevel.levels.erase(singleLevel.levels.begin(), singleLevel.levels.begin() + 2);
    singleLevel.levels[0].startSeconds = 0;
    BalanceLog brokenTimes = Fixture();
    // The bad values go to three places that are read separately: a level's length, a level's
    // start and a sample's time.
    brokenTimes.levels[1].seconds = NOT_A_NUMBER;
    brokenTimes.levels[2].startSeconds = INFINITE;
    brokenTimes.samples.back().seconds = NOT_A_NUMBER;
    const struct {
        const char* what;
        BalanceLog log;
    } cases[] = {
        {"empty", {}},       {"one sample", oneSample},       {"zero seconds", zeroSeconds},
        {"no gold", noGold}, {"a single level", singleLevel}, {"times that are not numbers", brokenTimes},
    };
    for (const auto& [what, log] : cases) {
        const TestFolder folder;
        ASSERT_EQ(game::WriteBalanceReport(folder, log), std::nullopt) << what;
        for (const char* file : FILES) {
            const std::string text = ReadText(folder / file);
            EXPECT_FALSE(HoldsNonFinite(text)) << what << ": " << file << "\n" << text;
        }
        for (const char* chart : CHARTS) EXPECT_TRUE(IsWellFormed(ReadText(folder / chart))) << what << ": " << chart;
        const std::string html = ReadText(folder / "report.html");
        EXPECT_EQ(Count(html, "<svg "), 3u) << what;
        // The closing tag shows that the page was written to its end.
        EXPECT_NE(html.rfind("</html>\n"), std::string::npos) << what;
        // One line for the header and one for each level, so the empty log leaves the header
        // alone. No name here holds a line break, so lines are rows.
        EXPECT_EQ(Split(ReadText(folder / "levels.csv"), '\n').size(), log.levels.size() + 1) << what;
    }
}

TEST(BalanceReportTest, AFolderOrFileThatCannotBeWrittenIsNamed) {
    const TestFolder folder;
    // No folder can be made beneath a regular file, not even by root, so this fails for any user.
    folder.Write("plain", "a file where the report's folder should be");
    const fs::path underFile = folder / "plain" / "balance";
    const std::optional<std::string> folderFailure = game::WriteBalanceReport(underFile, Fixture());
    ASSERT_TRUE(folderFailure.has_value());
    EXPECT_NE(folderFailure->find(underFile.string()), std::string::npos) << *folderFailure;

    // A folder where the report itself should go.
    fs::create_directories(folder / "taken" / "report.html");
    const std::optional<std::string> fileFailure = game::WriteBalanceReport(folder / "taken", Fixture());
    ASSERT_TRUE(fileFailure.has_value());
    EXPECT_NE(fileFailure->find((folder / "taken" / "report.html").string()), std::string::npos) << *fileFailure;
}

// A full disk part way through the files: the folder keeps the earlier report whole, never a mix.
TEST(BalanceReportTest, AWriteThatFailsPartWayLeavesTheEarlierReportWhole) {
    const TestFolder folder;
    // The report gets a folder of its own inside the test's, so that anything a failed write
    // leaves beside it shows in the listing below.
    const fs::path report = folder / "balance";
    ASSERT_EQ(game::WriteBalanceReport(report, Fixture("earlier")), std::nullopt);
    std::vector<std::pair<std::string, std::string>> earlier;
    std::uintmax_t largestButOne = 0;
    for (const auto& entry : fs::directory_iterator(report)) {
        earlier.emplace_back(entry.path().filename().string(), ReadText(entry.path()));
        if (entry.path().filename() != "report.html") largestButOne = std::max(largestButOne, entry.file_size());
    }
    ASSERT_EQ(earlier.size(), 5u);

    // Room for every file but report.html, which holds all the charts.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default this signal kills a process that writes past its size limit. Ignored, the
        // write fails with an error instead, which WriteBalanceReport can return.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the whole process, hence the child. "later" is shorter than
        // "earlier", so the small files do not outgrow the sizes measured above.
        const rlimit limit{largestButOne + 1, largestButOne + 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool failed = game::WriteBalanceReport(report, Fixture("later")).has_value();
        // _exit runs no destructors or exit handlers, so the child does not tear down its copy of
        // the parent's test folder. A code of 0 means the write failed as wanted.
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";

    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path(), report) << "left beside the report";
        for (const auto& file : fs::directory_iterator(entry.path())) {
            ++files;
            const auto kept = std::find_if(earlier.begin(), earlier.end(),
                                           [&](const auto& e) { return e.first == file.path().filename().string(); });
            // Each file found must be one of the earlier ones with its old text; the count after
            // the loops then catches a file that is gone.
            ASSERT_NE(kept, earlier.end()) << file.path();
            EXPECT_EQ(ReadText(file.path()), kept->second) << file.path();
        }
    }
    EXPECT_EQ(files, 5u);
}

// The report's folder is the game's own: one that holds anything else is left alone.
TEST(BalanceReportTest, AFolderHoldingOtherFilesIsRefusedAndLeftAsItWas) {
    const TestFolder folder;
    folder.Write("notes/todo.txt", "buy milk");
    const std::optional<std::string> failure = game::WriteBalanceReport(folder / "notes", Fixture());
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find((folder / "notes" / "todo.txt").string()), std::string::npos) << *failure;
    EXPECT_EQ(ReadText(folder / "notes" / "todo.txt"), "buy milk");
    // The user's file is still the only entry, so no part of a report was put beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "notes"), fs::directory_iterator()), 1);
}

}  // namespace
