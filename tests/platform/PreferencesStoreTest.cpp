/*
 * Checks a preferences store, in memory and on disk, by what it returns, what it logs and what it
 * leaves in its folder. The file tests mostly run one way: helpers put the file into some state
 * with the store itself, plain SQLite or raw bytes, then a test opens it and compares values,
 * error counts and folder contents. Kills and write limits happen in forked children, so the test
 * process outlives them and examines the result. A file can be open in one store at a time, so a
 * test has to close its store, by a scope, a reset or the end of a statement, before it opens the
 * file again.
 */
#include "support/DeviceNode.h"

#include "platform/core/Log.h"
#include "platform/io/PreferencesStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>  // only to make databases of other shapes and programs
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// ---- Helpers -----------------------------------------------------------------------------------

// A new folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string rather than the
        // path's own text.
        std::string pattern = (fs::temp_directory_path() / "herdlift-prefs-XXXXXX").string();
        // A throw here leaves no object behind, so the destructor does not run and no folder is
        // touched.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    // The error_code overloads are used throughout, because a destructor that throws while a
    // failed test unwinds would end the process.
    ~TempFolder() {
        // Some tests take write permission away; it has to come back before anything is removed.
        std::error_code error;
        // The root comes first: without read and search permission on it the walk below could not
        // even start.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        // The iterator enters a subfolder on increment, after the loop body has run, so a folder
        // gets its permissions back before it is opened.
        for (auto it = fs::recursive_directory_iterator(path_, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // A failure on one entry does not end the walk: increment runs before the condition is
            // tested and sets `error` anew.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(path_, error);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file when this returns. A string_view keeps zero bytes that a C string would
// cut off.
void WriteBytes(const fs::path& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that is missing or cannot be opened reads as an empty string, without an error.
// Comparisons with non-empty bytes therefore fail as they should when a file has gone.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    // += appends plain text, so "prefs.sqlite3" and "-wal" give "prefs.sqlite3-wal"; the /
    // operator would make a folder of the first part.
    path += suffix;
    return path;
}

// The main files a store moved aside, each in its own folder beside its companions, oldest first.
std::vector<fs::path> MovedAside(const fs::path& file) {
    // For "prefs.sqlite3" this matches folders named "prefs.sqlite3.corrupt-" and some ending. The
    // paths returned point at the main file inside such a folder and are not checked to exist.
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.is_directory()) moved.push_back(entry.path() / file.filename());
    }
    // A directory iterator gives its entries in no set order, so sorting is what makes the result
    // the same from run to run.
    std::sort(moved.begin(), moved.end());
    return moved;
}

// Every name in a folder, with the size and a hash of each file's bytes (a folder's entry holds
// "<folder>", a link's "<link to TARGET>").
std::map<std::string, std::string> Listing(const fs::path& folder) {
    // A sorted map, so two listings compare equal whatever order the folder was read in. The
    // hashes are meant for comparing listings made within one process.
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Links are tested first because the other checks follow a link and would describe its
        // target. Special files get a fixed text and are not opened, since reading a pipe could
        // block.
        if (entry.is_symlink())
            listing[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else if (entry.is_directory())
            listing[name] = "<folder>";
        else if (entry.is_regular_file())
            listing[name] = name.ends_with("-shm") ? "<index>" : fmt::format("{0} bytes, hash {1:x}", entry.file_size(), std::hash<std::string>()(ReadBytes(entry.path())));
        else
            listing[name] = "<special>";
    }
    return listing;
}

// One repeated character has none of the header that begins an SQLite database, so the result
// cannot pass for one.
std::string Garbage(char fill) { return std::string(4096, fill); }

enum class PendingLog { No, Yes };

// A database written by plain SQLite, not by the store. With a pending log, the last changes stay
// in the -wal file, as when the program that wrote them was killed.
void MakeDatabase(const fs::path& path, const char* sql, PendingLog pending = PendingLog::No) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (pending == PendingLog::Yes) {
        // Closing the last connection normally copies the log into the main file and deletes it.
        // This switch stops that, which matters only for a database in WAL mode; without it the
        // -wal file would be gone after the close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close(db);
}

// The temporary store is destroyed at the end of the statement, so the file is closed by the time
// a caller edits it.
void MakeStoreWithCoins(const fs::path& path) { OpenPreferencesFile(path)->SetInt("coins", 5); }

// A real store whose later pages are overwritten, so reading it fails part way through the rows.
void MakeDamagedStore(const fs::path& path) {
    {
        auto store = OpenPreferencesFile(path);
        store->SetInt("coins", 5);
        // 300 values of 200 bytes are about 60,000 bytes, far more than one page, so the table
        // spreads over many pages and the overwritten half holds some of its rows.
        for (int i = 0; i < 300; ++i) store->SetString(std::to_string(i), std::string(200, 'p'));
    }
    std::string bytes = ReadBytes(path);
    // The first half keeps its bytes, header included, so the file still opens as a store and
    // fails only when its later pages are read.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), bytes.end(), 'x');
    WriteBytes(path, bytes);
}

// One number from a database written by the store, read with plain SQLite.
std::int64_t QueryNumber(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    // Stays -1 when the file does not open, the query is wrong or there is no row, so callers can
    // tell failure from a page number or a size.
    std::int64_t number = -1;
    // The chain stops at the first failure, which may leave `query` null. The calls after it
    // accept null, and the connection is closed even after a failed open because SQLite can hand
    // one out then too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
        number = sqlite3_column_int64(query, 0);
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return number;
}

// A store whose key index lost its entries, as in a file patched together from two moments: every
// row still reads, but a write would add a second row for its key. The index page comes from a
// store that had no rows yet.
void MakeStoreWithAStaleIndex(const fs::path& path) {
    // This name lacks the ".corrupt-" part, so MovedAside does not count it, and it is removed
    // before the helper returns.
    const fs::path empty = WithSuffix(path, ".empty");
    OpenPreferencesFile(empty);
    MakeStoreWithCoins(path);
    // A root page is where an index's tree begins. With a single row the whole index fits on it,
    // so replacing that one page empties the index.
    constexpr const char* INDEX_PAGE = "SELECT rootpage FROM sqlite_schema WHERE type = 'index'";
    const std::int64_t page = QueryNumber(path, INDEX_PAGE);
    const std::int64_t pageSize = QueryNumber(path, "PRAGMA page_size");
    // Page 1 holds the database header and schema and must not be overwritten. The check also
    // catches the -1 of a failed query.
    ASSERT_GT(page, 1);
    // The page is copied to the same place it came from, so both files must keep their index
    // there.
    ASSERT_EQ(QueryNumber(empty, INDEX_PAGE), page);
    std::string bytes = ReadBytes(path);
    const std::string emptyBytes = ReadBytes(empty);
    // Pages count from 1, so page 3 of 4096 bytes starts at byte 8192.
    const auto at = static_cast<std::size_t>((page - 1) * pageSize);
    // Cuts and inserts the same number of bytes, so the pages behind it stay where they were and
    // the file keeps its length.
    bytes.replace(at, static_cast<std::size_t>(pageSize), emptyBytes, at, static_cast<std::size_t>(pageSize));
    WriteBytes(path, bytes);
    fs::remove(empty);
}

// A store of many pages with its second half gone, as after a copy that stopped part way.
void MakeCutShortStore(const fs::path& path) {
    {
        auto store = OpenPreferencesFile(path);
        store->SetInt("coins", 5);
        for (int i = 0; i < 300; ++i) store->SetString(std::to_string(i), std::string(200, 'p'));
    }
    // Halves the size and rounds it down to whole 4096-byte pages: 86016 bytes become 43008, then
    // 10 pages, which is 40960. The header on page 1 survives and still describes the longer file.
    fs::resize_file(path, fs::file_size(path) / 2 / 4096 * 4096);
}

// Runs `body` in a child process and hands back the plain record it returns; nothing when the
// child did not get that far.
template <class Report>
std::optional<Report> InChild(const std::function<Report()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == -1) return std::nullopt;
    if (child == 0) {
        // Each side closes the end it does not use.
        close(channel[0]);
        const Report report = body();
        const bool sent = write(channel[1], &report, sizeof report) == sizeof report;
        // _exit skips destructors and exit handlers. The child holds a copy of the test's
        // TempFolder, and destroying that copy would delete the folder the parent is still using.
        _exit(sent ? 0 : 1);
    }
    // While the parent held this end open, the read below would wait for ever if the child died
    // without writing; now it returns 0 bytes instead.
    close(channel[1]);
    Report report{};
    const bool received = read(channel[0], &report, sizeof report) == sizeof report;
    close(channel[0]);
    int status = 0;
    // The child is waited for even when nothing was received, so it does not stay behind as a
    // zombie. A child ended by a signal, such as one from alarm, counts as a failure here.
    const bool exited = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return received && exited ? std::optional<Report>(report) : std::nullopt;
}

// Opens a store in a child process, which writes to it and is killed with SIGKILL while the store
// is still open; true when it was.
bool KilledWhileOpen(const std::function<std::unique_ptr<PreferencesStore>()>& openAndWrite) {
    const pid_t child = fork();
    if (child == -1) return false;
    if (child == 0) {
        // The callback returns the store so that it is still open at the kill. A store left as a
        // local inside the callback would be closed on return.
        const auto store = openAndWrite();
        // SIGKILL cannot be caught, so no destructor runs, an open transaction is not ended and
        // the -wal file is not folded back.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    // An ordinary exit gives false, so a child that failed before the kill is not taken for a
    // killed one.
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// From here on every write of this process past `bytes` into a file fails, as on a full disk.
// Unlike permission bits this holds for root too.
void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // have the write fail instead of the process dying
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the hard one is written back as it was read.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

using Value = std::variant<std::int32_t, float, std::string>;

// None of the tests stores these three values, so a getter that returns one has certainly fallen
// back to its default.
constexpr std::int32_t INT_DEFAULT = -77;
constexpr float FLOAT_DEFAULT = -7.5f;
constexpr const char* TEXT_DEFAULT = "(default)";

// The alternative the variant holds picks the setter, so a table of mixed values can be written in
// one loop.
void Set(PreferencesStore& store, std::string_view key, const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *number);
    } else if (const auto* fraction = std::get_if<float>(&value)) {
        store.SetFloat(key, *fraction);
    } else {
        const std::string& text = std::get<std::string>(value);
        // An empty text goes in as a view with no pointer, the way a default one arrives.
        store.SetString(key, text.empty() ? std::string_view() : std::string_view(text));
    }
}

// The start of the line a read of the wrong kind logs, once per key.
constexpr std::string_view WRONG_KIND_LINE = "Preferences key \"";

// The quotes make the match exact at both ends: "Speed" in quotes is not found inside "GrabSpeed"
// in quotes.
std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Error lines other than those of reads of the wrong kind.
int OtherErrors(const LogCapture& log) {
    // With three error lines, two of them about wrong kinds, this gives 1. It lets a test call
    // ExpectHolds, which causes such lines on purpose, and still check that nothing else went
    // wrong.
    return log.Count(LogLevel::Error, "") - log.Count(LogLevel::Error, WRONG_KIND_LINE);
}

// The value reads back through its own kind's getter; the other two give their defaults, and the
// first of them logs one error naming the key.
void ExpectHolds(const PreferencesStore& store, std::string_view key, const Value& value) {
    // Needs a key that has had no read of the wrong kind since it was last written or the store
    // was opened; otherwise the one error expected below has already been logged and the count is
    // 0.
    LogCapture log;
    EXPECT_TRUE(store.HasKey(key));
    const auto* number = std::get_if<std::int32_t>(&value);
    const auto* fraction = std::get_if<float>(&value);
    const auto* text = std::get_if<std::string>(&value);
    // For an integer 5 this gives 5, GetFloat gives -7.5 and logs, and GetString gives "(default)"
    // without a second line. Floats are compared for exact equality, so a store that rounds them
    // fails.
    EXPECT_EQ(store.GetInt(key, INT_DEFAULT), number ? *number : INT_DEFAULT);
    EXPECT_EQ(store.GetFloat(key, FLOAT_DEFAULT), fraction ? *fraction : FLOAT_DEFAULT);
    EXPECT_EQ(store.GetString(key, TEXT_DEFAULT), text ? *text : std::string(TEXT_DEFAULT));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(WRONG_KIND_LINE) + std::string(key) + "\" holds"), 1);
}

// Looks at values, not at the log. Tests that count errors afterwards would notice a line logged
// for an absent key.
void ExpectAbsent(const PreferencesStore& store, std::string_view key) {
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, INT_DEFAULT), INT_DEFAULT);
    EXPECT_EQ(store.GetFloat(key, FLOAT_DEFAULT), FLOAT_DEFAULT);
    EXPECT_EQ(store.GetString(key, TEXT_DEFAULT), TEXT_DEFAULT);
}

// ---- Behaviour every store shares --------------------------------------------------------------

struct StoreKind {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    bool file;
};
// GoogleTest finds this by its name and argument type and prints the label instead of the struct's
// raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// The memory store, and the file store read back after closing and opening it again.
class PreferencesStoreBehaviour : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = Open(); }
    // Runs while the store is still open, so what closing it logs at the end is not counted. Reads
    // of the wrong kind are left out because the tests provoke them.
    void TearDown() override { EXPECT_EQ(OtherErrors(log), 0); }

    // The file kind gets the same path at each call and so the same data; the memory kind gets a
    // new, empty store.
    std::unique_ptr<PreferencesStore> Open() const {
        return GetParam().file ? OpenPreferencesFile(folder.Path() / "prefs.sqlite3") : CreateMemoryPreferencesStore();
    }
    void ReopenIfFile() {
        // Memory contents would be lost by reopening, so that kind carries on with the store it
        // has.
        if (!GetParam().file) return;
        // A plain assignment would call Open() while the old store still held the file, and that
        // opening would be refused.
        store.reset();
        store = Open();
    }

    // Members are destroyed from last to first: the store closes its file before the folder is
    // removed.
    TempFolder folder;
    LogCapture log;
    std::unique_ptr<PreferencesStore> store;
};

TEST_P(PreferencesStoreBehaviour, EveryValueReadsBackAsItsOwnKindOnly) {
    // The limits of both number types, a float too small for normal precision, and texts that look
    // like numbers, where a store that guesses the kind from the content would go wrong.
    const std::pair<const char*, Value> values[] = {
        {"zero", 0},
        {"negative", -12},
        {"smallest int", INT32_MIN},
        {"largest int", INT32_MAX},
        {"fraction", 0.1f},
        {"whole float", 2.0f},  // must not come back as the integer 2
        {"largest float", FLT_MAX},
        {"smallest float", -FLT_MAX},
        {"tiniest float", 1e-45f},
        {"number-like text", std::string("42")},  // must not come back as a number
        {"decimal-like text", std::string("3.5")},
        {"empty text", std::string()},
        {"unicode text", std::string("Grüße \xF0\x9F\x9B\xB8")},
        {"text with a zero byte", std::string("a\0b", 3)},
    };
    // All values are written before any is read, so a write that disturbs another key shows up as
    // well.
    for (const auto& [name, value] : values) Set(*store, name, value);
    ReopenIfFile();
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        ExpectHolds(*store, name, value);
    }
}

TEST_P(PreferencesStoreBehaviour, WritingAnotherKindReplacesTheValueAndItsKind) {
    // All six changes from one kind to another, then two that keep the kind.
    const std::pair<Value, Value> changes[] = {
        {5, 2.5f},
        {5, std::string("five")},
        {2.5f, 7},
        {2.5f, std::string("x")},
        {std::string("text"), 9},
        {std::string("text"), 0.5f},
        {4, 8},
        {std::string("old"), std::string("new")},
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Set(*store, std::to_string(i), changes[i].first);
        // Both writes come before the reopening, so the file itself must hold the second value and
        // its kind, with no trace of the first.
        Set(*store, std::to_string(i), changes[i].second);
    }
    ReopenIfFile();
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        ExpectHolds(*store, std::to_string(i), changes[i].second);
    }
}

TEST_P(PreferencesStoreBehaviour, AReadOfAnotherKindIsReportedOncePerKeyUntilTheKeyIsWritten) {
    store->SetString("GoldCount", "lots");
    store->SetFloat("Speed", 2.5f);
    ReopenIfFile();
    // Starts after the reopening, so it counts only what the reads and writes below log.
    LogCapture reads;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->GetInt("GoldCount", 7), 7);
        EXPECT_EQ(store->GetFloat("GoldCount", 0.5f), 0.5f);
        EXPECT_EQ(store->GetInt("Speed", 7), 7);
    }
    // Nine reads of the wrong kind give two lines, one for each key. The float read of "GoldCount"
    // adds none, because the integer read before it already reported that key.
    EXPECT_EQ(reads.Count(LogLevel::Error, ""), 2);
    EXPECT_EQ(reads.Count(LogLevel::Error, "Preferences key \"GoldCount\" holds text, not an integer"), 1);
    EXPECT_EQ(reads.Count(LogLevel::Error, "Preferences key \"Speed\" holds a float, not an integer"), 1);

    // Writing text over text changes no kind, yet it makes the key reportable again, and so does
    // deleting the key and setting it anew.
    store->SetString("GoldCount", "more");
    store->DeleteKey("Speed");
    store->SetString("Speed", "fast");
    EXPECT_EQ(store->GetInt("GoldCount", 7), 7);
    EXPECT_EQ(store->GetInt("Speed", 7), 7);
    // The two earlier lines and one new line for each key.
    EXPECT_EQ(reads.Count(LogLevel::Error, ""), 4);
}

TEST_P(PreferencesStoreBehaviour, DeleteKeyRemovesThatKeyOnly) {
    store->SetInt("coins", 5);
    store->SetInt("gems", 6);
    store->SetString("name", "Ada");
    store->DeleteKey("coins");
    store->DeleteKey("name");
    // Deleting a key that is not there must do nothing; an error logged for it would fail the
    // check in TearDown.
    store->DeleteKey("never set");
    store->SetString("name", "Bo");  // a deleted key can be used again
    ReopenIfFile();

    ExpectAbsent(*store, "coins");
    ExpectAbsent(*store, "never set");
    ExpectHolds(*store, "gems", 6);
    ExpectHolds(*store, "name", std::string("Bo"));
}

TEST_P(PreferencesStoreBehaviour, KeysAreComparedAsExactText) {
    // Near twins in case and spacing, an empty key, a key that is SQL, one with a zero byte in the
    // middle and one outside ASCII.
    const std::string keys[] = {
        "",
        "coins",
        "Coins",
        "coins ",
        " coins",
        "'; DROP TABLE prefs; --",
        "level/3.best",
        std::string("a\0b", 3),
        "\xF0\x9F\x9B\xB8",
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // Each key gets its own number, so a mix-up shows which keys were merged. "coins" is 101
        // and "Coins" is 102; if case were ignored, both would read 102.
        store->SetInt(keys[i], static_cast<std::int32_t>(100 + i));
    }
    ReopenIfFile();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->GetInt(keys[i], INT_DEFAULT), static_cast<std::int32_t>(100 + i));
    }
}

INSTANTIATE_TEST_SUITE_P(, PreferencesStoreBehaviour,
                         testing::Values(StoreKind{"Memory", false}, StoreKind{"FileAfterReopening", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The file ----------------------------------------------------------------------------------

class PreferencesFile : public testing::Test {
protected:
    fs::path File() const { return folder.Path() / "prefs.sqlite3"; }
    // Counts reads of the wrong kind too, unlike OtherErrors.
    int Errors() const { return log.Count(LogLevel::Error, ""); }

    TempFolder folder;
    LogCapture log;
};

TEST_F(PreferencesFile, MissingFoldersAreCreated) {
    const fs::path path = folder.Path() / "share" / "herdlift" / "prefs.sqlite3";
    // The store is opened and closed within the statement, so the next line really reads from the
    // disk.
    OpenPreferencesFile(path)->SetInt("coins", 3);
    EXPECT_EQ(OpenPreferencesFile(path)->GetInt("coins", INT_DEFAULT), 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PreferencesFile, ZeroByteFileBecomesAStore) {
    // SQLite takes a file of no bytes as a new database. There is nothing in it to keep, so it is
    // neither refused nor moved aside.
    WriteBytes(File(), "");
    OpenPreferencesFile(File())->SetInt("coins", 3);
    EXPECT_EQ(OpenPreferencesFile(File())->GetInt("coins", INT_DEFAULT), 3);
    EXPECT_TRUE(MovedAside(File()).empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PreferencesFile, ValueWrittenBeforeTheProcessIsKilledIsInTheFile) {
    ASSERT_TRUE(KilledWhileOpen([this] {
        auto store = OpenPreferencesFile(File());
        store->SetInt("coins", 1234);
        store->SetString("name", "Ada");
        return store;
    }));
    // The write-ahead log the killed process could not fold back into the file.
    EXPECT_TRUE(fs::exists(WithSuffix(File(), "-wal")));

    // Both values can be in the -wal file alone at this point, so reading them shows that opening
    // takes the log into account.
    auto store = OpenPreferencesFile(File());
    EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 1234);
    EXPECT_EQ(store->GetString("name", TEXT_DEFAULT), "Ada");
    EXPECT_EQ(Errors(), 0);
}

struct BadFile {
    // `name` ends the test's name; `make` receives the path of the store's file and puts the bad
    // content there, with companions if the case needs them.
    const char* name;
    std::function<void(const fs::path&)> make;
};
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PreferencesFileDamaged : public PreferencesFile, public testing::WithParamInterface<BadFile> {};

// Each damaged store offers a "coins" value of its own, which the new store must not pick up.
TEST_P(PreferencesFileDamaged, IsMovedAsideWithItsCompanionsAndTheStoreStartsEmpty) {
    GetParam().make(File());
    // Read before the store is opened, so the comparison below is with the bytes as the damage
    // left them.
    std::map<std::string, std::string> original;  // by suffix: the file and its companions
    // The -shm file is only SQLite's index of the -wal file, and reading the database updates it.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(WithSuffix(File(), suffix))) {
            original[suffix] = ReadBytes(WithSuffix(File(), suffix));
        }
    }
    // For this file it is enough that it moves along with the others; its bytes are not compared.
    const bool hadShm = fs::exists(WithSuffix(File(), "-shm"));

    {
        auto store = OpenPreferencesFile(File());
        ExpectAbsent(*store, "coins");
        store->SetInt("coins", 9);
    }

    const std::vector<fs::path> moved = MovedAside(File());
    // Fatal, because moved[0] is used from here on.
    ASSERT_EQ(moved.size(), 1u);
    for (const auto& [suffix, bytes] : original) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(ReadBytes(WithSuffix(moved[0], suffix)), bytes);
    }
    EXPECT_EQ(fs::exists(WithSuffix(moved[0], "-shm")), hadShm);
    // One error in all, while the next two checks each find one line: the same message names both
    // the file and the folder its remains went to.
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, File().string() + " "), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, moved[0].parent_path().string()), 1);

    // The new store must be sound: it opens without another move or error and has kept its value.
    EXPECT_EQ(OpenPreferencesFile(File())->GetInt("coins", INT_DEFAULT), 9);
    EXPECT_EQ(MovedAside(File()).size(), 1u);
    EXPECT_EQ(Errors(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , PreferencesFileDamaged,
    testing::Values(BadFile{"PrefsTableOfAnotherShape",
                            [](const fs::path& path) {
                                // Starting from a real store keeps the file recognisable as one.
                                // That makes it damaged, to be moved aside, rather than foreign,
                                // to be refused.
                                MakeStoreWithCoins(path);
                                MakeDatabase(path,
                                             "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value);"
                                             "INSERT INTO prefs VALUES('coins', 5);");
                            }},
                    BadFile{"NoPrefsTable",
                            [](const fs::path& path) {
                                // The file is intact as a database, but the table that the store
                                // reads has another name.
                                MakeStoreWithCoins(path);
                                MakeDatabase(path,
                                             "ALTER TABLE prefs RENAME TO settings;"
                                             "INSERT INTO settings VALUES('gems', 6);");
                            }},
                    BadFile{"DamagedPages", MakeDamagedStore}, BadFile{"StaleIndex", MakeStoreWithAStaleIndex},
                    BadFile{"CutShort", MakeCutShortStore},
                    BadFile{"PrefsTableOfAnotherShapeInAPendingLog",
                            [](const fs::path& path) {
                                MakeStoreWithCoins(path);
                                // The change of shape stays in the log while the main file still
                                // shows the right table, so the damage is found only by a reader
                                // that applies the log.
                                MakeDatabase(path,
                                             "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value);"
                                             "INSERT INTO prefs VALUES('coins', 5);",
                                             PendingLog::Yes);
                                // Without a -wal file this case would repeat the first one and
                                // test nothing new.
                                ASSERT_TRUE(fs::exists(WithSuffix(path, "-wal")));
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

class PreferencesFileNotOurs : public PreferencesFile, public testing::WithParamInterface<BadFile> {};

// What the path holds, when it is not a store of this game, is refused with a message naming it,
// and the folder is left exactly as it was: nothing renamed, written or made beside it.
TEST_P(PreferencesFileNotOurs, IsRefusedAndLeftAsItWas) {
    GetParam().make(File());
    // symlink_status looks at the link and not at its target. Nothing at the path means that the
    // case could not make its device.
    if (!fs::exists(fs::symlink_status(File()))) GTEST_SKIP() << "a device node needs root to be made";
    // Taken just before the opening, so anything made, renamed or written beside the file shows up
    // as a difference.
    const auto before = Listing(folder.Path());
    try {
        OpenPreferencesFile(File());
        // Not fatal, so the folder is still compared and a change made by the unwanted opening is
        // reported too.
        ADD_FAILURE() << "the store opened";
    } catch (const PreferencesFileRefused& refused) {
        EXPECT_TRUE(std::string(refused.what()).starts_with("Preferences file " + File().string() + " is not used: "))
            << refused.what();
    }
    EXPECT_EQ(Listing(folder.Path()), before);
    // A refusal reaches the caller as an exception and is not logged as well.
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , PreferencesFileNotOurs,
    testing::Values(BadFile{"GarbageBytes", [](const fs::path& path) { WriteBytes(path, Garbage('x')); }},
                    BadFile{"TheGamesOwnSceneData",
                            [](const fs::path& path) { WriteBytes(path, "{\"objects\": []}\n"); }},
                    BadFile{"GarbageWithCompanionFiles",
                            [](const fs::path& path) {
                                // The companions are garbage too; all three files must stay as
                                // they are.
                                WriteBytes(path, Garbage('x'));
                                WriteBytes(WithSuffix(path, "-wal"), Garbage('w'));
                                WriteBytes(WithSuffix(path, "-shm"), Garbage('s'));
                            }},
                    BadFile{"AnotherProgramsDatabase",
                            [](const fs::path& path) {
                                // The table and its "coins" row look like a store's, but the
                                // application id is another, and that is enough to refuse the
                                // file.
                                MakeDatabase(path,
                                             "PRAGMA application_id = 305419896;"
                                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                                             "INSERT INTO prefs VALUES('coins', 5);");
                            }},
                    BadFile{"AnotherProgramsDatabaseWithAPendingLog",
                            [](const fs::path& path) {
                                // The id is set before WAL mode is turned on and so lands in the
                                // main file, while the table and its row stay in the log. Folding
                                // that log into the file, as an ordinary close would, changes the
                                // listing and fails the test.
                                MakeDatabase(path,
                                             "PRAGMA application_id = 305419896; PRAGMA journal_mode = WAL;"
                                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                                             "INSERT INTO prefs VALUES('coins', 5);",
                                             PendingLog::Yes);
                            }},
                    BadFile{"AnotherProgramsDamagedDatabase",
                            [](const fs::path& path) {
                                std::string tables = "PRAGMA application_id = 305419896;";
                                // Each table takes a page of its own, so the file has over twenty
                                // pages to damage.
                                for (int i = 0; i < 20; ++i) tables += fmt::format("CREATE TABLE t{0}(x);", i);
                                MakeDatabase(path, tables.c_str());
                                std::string bytes = ReadBytes(path);
                                // An SQLite header is the first 100 bytes and includes the
                                // application id. The owner can still be told although nothing
                                // after the header is readable, so the file is refused and not
                                // moved aside as a damaged store.
                                std::fill(bytes.begin() + 100, bytes.end(), 'x');
                                WriteBytes(path, bytes);
                            }},
                    BadFile{"TablesWithoutAnApplicationId",
                            [](const fs::path& path) {
                                // A new SQLite database has the application id 0, so a familiar
                                // table alone does not make a file ours.
                                MakeDatabase(path,
                                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                                             "INSERT INTO prefs VALUES('coins', 5);");
                            }},
                    BadFile{"AFolder", [](const fs::path& path) { fs::create_directory(path); }},
                    BadFile{"ANullDevice", [](const fs::path& path) { MakeDevice(path, Device::Null); }},
                    BadFile{"ALinkToAFullDevice",
                            [](const fs::path& path) {
                                // The link is made only when the device was; otherwise the path
                                // stays empty and the test is skipped.
                                if (MakeDevice(WithSuffix(path, ".device"), Device::Full))
                                    fs::create_symlink(WithSuffix(path, ".device"), path);
                            }},
                    BadFile{"AStoreWhoseLogIsALink",
                            [](const fs::path& path) {
                                // The main file is a sound store, and the refusal comes from its
                                // -wal name being a link. Opening it as usual could write through
                                // the link into the other file, whose contents are part of the
                                // listing.
                                MakeStoreWithCoins(path);
                                WriteBytes(WithSuffix(path, ".elsewhere"), "someone's file");
                                fs::create_symlink(WithSuffix(path, ".elsewhere"), WithSuffix(path, "-wal"));
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a pipe would wait for a writer for ever; it is refused without being opened.
TEST_F(PreferencesFile, APipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    struct Report {
        bool refused;
    };
    // Done in a child because a blocked opening would hang the whole test run; when alarm ends the
    // child, the report comes back empty.
    const std::optional<Report> report = InChild<Report>([this] {
        alarm(10);  // a child still waiting after that is killed, and the test fails
        try {
            OpenPreferencesFile(File());
        } catch (const PreferencesFileRefused&) {
            return Report{true};
        }
        return Report{false};
    });
    ASSERT_TRUE(report) << "opening the pipe did not return";
    EXPECT_TRUE(report->refused);
    // The pipe must still be there, neither replaced by a new store nor moved aside.
    EXPECT_TRUE(fs::is_fifo(File()));
}

// Left by a hand edit or another version of the game: the key reads as the default and one error
// names it, and the store keeps the rest.
TEST_F(PreferencesFile, ValuesOfAnotherKindLogOneErrorNamingTheKeyAndReadAsTheDefault) {
    struct Case {
        const char* key;
        // Placed in the INSERT as it stands, so it is an SQL literal that carries its own quotes
        // where it is text.
        const char* sqlValue;
        const char* logged;  // after the quoted key
    };
    // One case for each kind that is not an integer, then integers that do not fit 32 bits.
    // 4294967836 is 2^32 + 540, so cutting it to 32 bits would return a believable 540;
    // -2147483649 is one below the smallest value.
    const Case cases[] = {
        {"GoldCount", "'lots'", "holds text, not an integer"},
        {"Speed", "2.5", "holds a float, not an integer"},
        {"Capacity", "x'0102'", "holds a blob"},
        {"GrabSpeed", "NULL", "holds NULL"},
        {"CurrentLevel", "4294967836", "holds 4294967836, outside the 32-bit integer range"},
        {"BeamRadius", "-2147483649", "holds -2147483649, outside the 32-bit integer range"},
    };
    MakeStoreWithCoins(File());
    std::string rows;
    for (const Case& c : cases) rows += fmt::format("INSERT INTO prefs VALUES('{0}', {1});", c.key, c.sqlValue);
    // The rows are added by plain SQLite, because the store's own setters cannot write NULL, a
    // blob or a number of this size.
    MakeDatabase(File(), rows.c_str());

    auto store = OpenPreferencesFile(File());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, INT_DEFAULT), INT_DEFAULT);
        // The second read must give the default again without another line.
        EXPECT_EQ(store->GetInt(c.key, INT_DEFAULT), INT_DEFAULT);
        // Together with the next check this shows that the one line naming the key is also the one
        // with the expected wording.
        EXPECT_EQ(log.Count(LogLevel::Error, Quoted(c.key)), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, Quoted(c.key) + " " + c.logged + "; it reads as the default"), 1);
    }
    // One line for each key and none from elsewhere, such as from opening the store.
    EXPECT_EQ(Errors(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 5);
    EXPECT_TRUE(MovedAside(File()).empty());

    // An ordinary write repairs a key: the row is replaced, and after a reopening it reads as 3
    // with no further error.
    for (const Case& c : cases) store->SetInt(c.key, 3);
    store.reset();
    store = OpenPreferencesFile(File());
    for (const Case& c : cases) EXPECT_EQ(store->GetInt(c.key, INT_DEFAULT), 3) << c.key;
    EXPECT_EQ(Errors(), static_cast<int>(std::size(cases)));
}

TEST_F(PreferencesFile, DamagedStoresMovedAsideInTheSameSecondKeepTheirOwnNames) {
    MakeCutShortStore(File());
    const std::string first = ReadBytes(File());
    // Moves the damaged file aside and leaves a new store at the same path, which the next helper
    // then fills and damages.
    OpenPreferencesFile(File());
    MakeDamagedStore(File());
    const std::string second = ReadBytes(File());
    OpenPreferencesFile(File());

    const std::vector<fs::path> moved = MovedAside(File());
    ASSERT_EQ(moved.size(), 2u);
    // Compared as sorted contents, because the test is about both being kept whole and not about
    // which name sorts first.
    std::vector<std::string> contents{ReadBytes(moved[0]), ReadBytes(moved[1])};
    std::vector<std::string> expected{first, second};
    std::sort(contents.begin(), contents.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

// ---- A newer version, a second copy, a kill part way -------------------------------------------

// A newer version's store, with its table as it was or with one more column.
TEST_F(PreferencesFile, ANewerVersionsStoreIsReadAndNeitherWrittenNorMovedAside) {
    const char* changes[] = {"", "ALTER TABLE prefs ADD COLUMN changed INTEGER;"};
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        // Each round starts from an empty folder, so files left by the round before cannot affect
        // the listing.
        fs::remove_all(folder.Path() / "store");
        fs::create_directory(folder.Path() / "store");
        const fs::path path = folder.Path() / "store" / "prefs.sqlite3";
        MakeStoreWithCoins(path);
        // user_version holds the store's version; raising it to 2 makes the file newer than the
        // version 1 written here.
        MakeDatabase(path, fmt::format("PRAGMA user_version = 2; {0}", change).c_str());
        const auto before = Listing(path.parent_path());

        // A capture of its own for each round, so that the count of one below holds for both.
        LogCapture opening;
        {
            auto store = OpenPreferencesFile(path);
            EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 5);
            // Accepted without an exception and kept in memory; the file must not see it.
            store->SetInt("coins", 6);
            // Declared after the store and so destroyed before it: the transaction ends while the
            // store still exists.
            PreferencesTransaction together(*store);
            store->SetInt("gems", 1);
            store->DeleteKey("coins");
            EXPECT_EQ(store->GetInt("gems", INT_DEFAULT), 1);
        }
        // Two plain writes, a delete and a transaction still give a single line.
        EXPECT_EQ(opening.Count(LogLevel::Error, ""), 1);
        EXPECT_EQ(opening.Count(LogLevel::Error, path.string() + " cannot be written (it was written by a newer "
                                                                  "version of the game (store version 2; this version "
                                                                  "writes 1)"),
                  1);
        EXPECT_EQ(Listing(path.parent_path()), before);
    }
}

TEST_F(PreferencesFile, AStoreThatIsOpenIsRefusedToASecondOpeningUntilItIsClosed) {
    auto first = OpenPreferencesFile(File());
    first->SetInt("coins", 7);
    const auto before = Listing(folder.Path());
    try {
        // The opening is expected to throw. Should it succeed, the write would also show up in the
        // value checked below.
        OpenPreferencesFile(File())->SetInt("coins", 1);
        ADD_FAILURE() << "a second store opened on the same file";
    } catch (const PreferencesFileRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("another copy of the game is using it"), std::string::npos)
            << refused.what();
    }
    // The refused attempt must not disturb the files that the first store has open.
    EXPECT_EQ(Listing(folder.Path()), before);
    EXPECT_EQ(first->GetInt("coins", INT_DEFAULT), 7);
    first.reset();
    // The refusal lasted only as long as the first store was open, and the value is the first
    // store's.
    EXPECT_EQ(OpenPreferencesFile(File())->GetInt("coins", INT_DEFAULT), 7);
}

TEST_F(PreferencesFile, AKillInsideATransactionSavesNoneOfItsWritesAndItsEndSavesAll) {
    MakeStoreWithCoins(File());
    ASSERT_TRUE(KilledWhileOpen([this] {
        auto store = OpenPreferencesFile(File());
        // Begun directly and not through PreferencesTransaction; the kill comes before anything
        // ends it.
        store->BeginTransaction();
        store->SetInt("coins", 1);
        store->SetInt("gems", 2);
        return store;
    }));
    auto store = OpenPreferencesFile(File());
    // The value from before the transaction, so its writes were dropped together.
    EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 5);
    EXPECT_FALSE(store->HasKey("gems"));

    {
        // The inner transaction ends before the outer one, in reverse order of declaration. Both
        // writes must be in the file once the two have ended.
        PreferencesTransaction outer(*store);
        store->SetInt("coins", 1);
        PreferencesTransaction inner(*store);
        store->SetInt("gems", 2);
    }
    store.reset();
    store = OpenPreferencesFile(File());
    EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 1);
    EXPECT_EQ(store->GetInt("gems", INT_DEFAULT), 2);
    EXPECT_EQ(Errors(), 0);
}

// The step of moving a damaged store aside at which the child below kills itself.
int killAtStep = -1;

// Opens a damaged store in a child that kills itself at one step of moving it aside; true when it
// got that far, false when there were fewer steps.
bool KilledAtSetAsideStep(const fs::path& path, int step) {
    // Set before the fork, so the child's copy of the variable has it.
    killAtStep = step;
    const pid_t child = fork();
    if (child == 0) {
        // Installed in the child alone; the openings that the test makes in its own process run to
        // the end.
        SetSetAsideStepHook([](int at) {
            if (at == killAtStep) kill(getpid(), SIGKILL);
        });
        OpenPreferencesFile(path);
        // Reached when moving the file aside took no step with this number. The exit is an
        // ordinary one and the result is false.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PreferencesFile, ADamagedStoreSetAsideKeepsItsFilesTogetherWhateverTheMomentOfAKill) {
    int kills = 0;
    // Goes on for as long as each step ends in a kill. With six steps, 0 to 5 are killed and kills
    // is 6; step 6 is not, so kills stays at 6 while step becomes 7, and the loop ends.
    for (int step = 0; kills == step; ++step) {
        SCOPED_TRACE(step);
        for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
        // The progress is in the -wal file, as after a kill; the main file alone is 4 KiB.
        MakeStoreWithCoins(File());
        // The change of shape is what makes the store damaged, and it exists only in the log.
        MakeDatabase(File(),
                     "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('gold', 41);",
                     PendingLog::Yes);
        const std::string main = ReadBytes(File());
        const std::string log = ReadBytes(WithSuffix(File(), "-wal"));
        // True when both files are in one place with their original bytes. A -wal file that is
        // gone reads as empty and does not match.
        const auto together = [&](const fs::path& file) {
            return fs::exists(file) && ReadBytes(file) == main && ReadBytes(WithSuffix(file, "-wal")) == log;
        };

        if (KilledAtSetAsideStep(File(), step)) ++kills;
        const std::vector<fs::path> moved = MovedAside(File());
        // Wherever the kill fell, one complete pair must exist. The main file without its log
        // would have lost the changes held only there.
        EXPECT_TRUE(together(File()) || std::any_of(moved.begin(), moved.end(), together))
            << "neither the store nor a folder set aside holds the main file with its -wal";

        // The next start finishes the work, and leaves nothing of the kill's behind.
        OpenPreferencesFile(File())->SetInt("coins", 9);
        const std::vector<fs::path> after = MovedAside(File());
        // By now the pair has to be in a folder set aside, because the path itself holds the new
        // store.
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), together));
        EXPECT_EQ(OpenPreferencesFile(File())->GetInt("coins", INT_DEFAULT), 9);
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
    EXPECT_GT(kills, 4) << "every file is kept, the folder named, every file removed";
    SetSetAsideStepHook(nullptr);
}

// ---- A file that cannot be written -------------------------------------------------------------

struct Unwritable {
    const char* name;
    bool savedValues;  // a store written while the folder still allowed it
    bool folderIsAFile;
    // Without a value the mode is left alone; the same goes for the file's mode.
    std::optional<fs::perms> folderMode;
    std::optional<fs::perms> fileMode;
};
void PrintTo(const Unwritable& setup, std::ostream* out) { *out << setup.name; }

class PreferencesFileUnwritable : public testing::TestWithParam<Unwritable> {
protected:
    TempFolder folder;
};

TEST_P(PreferencesFileUnwritable, IsReportedOnceAndTheValuesLiveInMemory) {
    const Unwritable& setup = GetParam();
    // The case that puts a plain file where the folder should be uses no permissions, so it runs
    // for root as well.
    if ((setup.folderMode || setup.fileMode) && geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root from writing";
    }
    const fs::path storeFolder = folder.Path() / "store";
    const fs::path path = storeFolder / "prefs.sqlite3";
    if (setup.folderIsAFile) {
        // No folder can be made, and no file opened, below a path that is a plain file.
        WriteBytes(storeFolder, "a file where the folder should be");
    } else {
        fs::create_directory(storeFolder);
    }
    if (setup.savedValues) {
        // Closed at the end of the block, so the modes below are taken away from a finished store
        // that nothing holds open.
        auto earlier = OpenPreferencesFile(path);
        earlier->SetInt("coins", 40);
        earlier->SetString("name", "Ada");
    }
    if (setup.fileMode) fs::permissions(path, *setup.fileMode);
    if (setup.folderMode) fs::permissions(storeFolder, *setup.folderMode);

    // Begins after the setup, so the errors counted are those of this opening and what follows it.
    LogCapture log;
    auto store = OpenPreferencesFile(path);
    // Values saved earlier must be readable although nothing can be written.
    if (setup.savedValues) {
        EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 40);
        EXPECT_EQ(store->GetString("name", TEXT_DEFAULT), "Ada");
    }
    // Five changes follow, and together with the opening they may log one error in all.
    store->SetInt("coins", 41);
    store->SetInt("coins", 42);
    store->SetFloat("volume", 0.25f);
    store->SetString("name", "Bo");
    store->DeleteKey("name");

    ExpectHolds(*store, "coins", 42);
    ExpectHolds(*store, "volume", 0.25f);
    ExpectAbsent(*store, "name");
    // Leaves out the lines that the ExpectHolds calls above have just caused.
    EXPECT_EQ(OtherErrors(log), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
}

// The execute bits stay because a folder needs them for the files in it to be reached. What is
// gone is the right to create, rename or remove entries.
constexpr fs::perms READ_ONLY_FOLDER = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms READ_ONLY_FILE = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// The last three differ in what is blocked: both file and folder, the folder alone, where the main
// file is writable but no companion can be created beside it, or the file alone.
INSTANTIATE_TEST_SUITE_P(
    , PreferencesFileUnwritable,
    testing::Values(Unwritable{"FolderCannotBeCreated", false, true, std::nullopt, std::nullopt},
                    Unwritable{"ReadOnlyFolder", false, false, READ_ONLY_FOLDER, std::nullopt},
                    Unwritable{"ReadOnlyFileInReadOnlyFolder", true, false, READ_ONLY_FOLDER, READ_ONLY_FILE},
                    Unwritable{"WritableFileInReadOnlyFolder", true, false, READ_ONLY_FOLDER, std::nullopt},
                    Unwritable{"ReadOnlyFileInWritableFolder", true, false, std::nullopt, READ_ONLY_FILE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFile, WritesFailingAfterOpeningAreReportedOnceAndLeaveTheFileAsItWas) {
    OpenPreferencesFile(File())->SetInt("coins", 40);

    struct Report {
        int errors;
        int errorsNamingTheFile;
        bool valuesKept;
    };
    const std::optional<Report> report = InChild<Report>([this] {
        LogCapture childLog;
        auto store = OpenPreferencesFile(File());
        // Set after the opening, so the store starts out as a writable one and the failure comes
        // with a later write.
        LimitFileSize(0);
        // 64 KiB, a value that is easy to check by its length when it is read back from memory.
        store->SetString("name", std::string(64 * 1024, 'a'));
        store->SetInt("coins", 41);
        store->SetInt("coins", 42);
        // The values are read from the store that could not save them: the last write, 42, and the
        // full text must both still be there.
        return Report{childLog.Count(LogLevel::Error, ""), childLog.Count(LogLevel::Error, File().string()),
                      store->GetInt("coins", INT_DEFAULT) == 42 && store->GetString("name", "").size() == 64 * 1024};
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(report->errors, 1);
    EXPECT_EQ(report->errorsNamingTheFile, 1);
    EXPECT_TRUE(report->valuesKept);

    // Opened by the parent, where no limit applies, so this shows what reached the disk: the value
    // from before the child and nothing of its writes.
    auto store = OpenPreferencesFile(File());
    EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 40);
    EXPECT_FALSE(store->HasKey("name"));
    // The child's errors went to the child's own copy of the log, so this counts the parent's
    // openings alone.
    EXPECT_EQ(Errors(), 0);
}

// A full disk: SQLite cannot even create the -shm file that reading a store with a -wal file needs.
TEST_F(PreferencesFile, AStoreThatCannotBeWrittenWhenOpenedStillGivesItsValues) {
    struct Saved {
        const char* name;
        bool killed;  // with the last values in the -wal file only
    };
    for (const Saved& saved : {Saved{"closed", false}, Saved{"killed", true}}) {
        SCOPED_TRACE(saved.name);
        const fs::path path = folder.Path() / (std::string(saved.name) + ".sqlite3");
        // Hands back the store still open. KilledWhileOpen needs it so; in the other case the
        // unused result is destroyed at once, which closes the file.
        const auto save = [&path] {
            auto store = OpenPreferencesFile(path);
            store->SetInt("coins", 40);
            store->SetString("name", "Ada");
            return store;
        };
        if (saved.killed) {
            ASSERT_TRUE(KilledWhileOpen(save));
            // Makes sure that this round really has values waiting in a log.
            ASSERT_TRUE(fs::exists(WithSuffix(path, "-wal")));
        } else {
            save();
        }

        struct Report {
            bool valuesRead;
            int errors;
            int cannotBeWritten;
        };
        const std::optional<Report> report = InChild<Report>([&path] {
            // Before the opening this time, so the store cannot create or change any file from the
            // start.
            LimitFileSize(0);
            LogCapture childLog;
            auto store = OpenPreferencesFile(path);
            const bool read = store->GetInt("coins", INT_DEFAULT) == 40 && store->GetString("name", "") == "Ada";
            // The write adds no second error to the one about the file not being writable.
            store->SetInt("coins", 41);
            return Report{read, childLog.Count(LogLevel::Error, ""),
                          childLog.Count(LogLevel::Error, path.string() + " cannot be written")};
        });
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->valuesRead);
        EXPECT_EQ(report->errors, 1);
        EXPECT_EQ(report->cannotBeWritten, 1);

        auto store = OpenPreferencesFile(path);
        // 40 and not 41: the child's write stayed in its memory, and the file is whole once
        // writing is possible again.
        EXPECT_EQ(store->GetInt("coins", INT_DEFAULT), 40);
        EXPECT_EQ(store->GetString("name", TEXT_DEFAULT), "Ada");
    }
    // A file that cannot be written is not a damaged one and must not be moved aside.
    EXPECT_TRUE(MovedAside(folder.Path() / "closed.sqlite3").empty());
    EXPECT_TRUE(MovedAside(folder.Path() / "killed.sqlite3").empty());
    EXPECT_EQ(Errors(), 0);
}

// ---- Where the file lives ----------------------------------------------------------------------

// Sets or clears one environment variable, and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the text getenv points to may change or vanish with the
        // next setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again and not left behind with an empty
    // value.
    ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultPreferencesPath, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME takes precedence over HOME; when it is unset, the path goes through
    // .local/share below HOME.
    const Case cases[] = {
        {"/data", "/home/ada", "/data/herdlift/prefs.sqlite3"},
        {"", "/home/ada", "/home/ada/.local/share/herdlift/prefs.sqlite3"},
        {nullptr, "/home/ada", "/home/ada/.local/share/herdlift/prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        // Both variables are put back at the end of each round, so no case sees the settings of
        // the one before it.
        ScopedEnvironment data("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(DefaultPreferencesPath(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace platform
