// The preferences file: an SQLite database with one table, read whole into memory when opened and
// written through on every change.
//
//   Opening      checks a file before writing to it, refuses a file that is not ours, moves a
//                damaged store of ours aside, reads a file it may not write or a newer version's
//   The store    reads from the cache, writes through prepared statements
//   Default path where the file lives when the command line names none
#include "platform/core/Log.h"
#include "platform/io/BrowserStorage.h"
#include "platform/io/PreferencesStore.h"
#include "platform/io/StoreLock.h"
#include "platform/io/WholeFile.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Stamped into the file header so that some other program's database is never taken for ours.
constexpr std::int32_t APPLICATION_ID = 0x4852444C;  // "HRDL"
constexpr std::int32_t SCHEMA_VERSION = 1;
// Long enough to wait out a second copy of the game or a developer's sqlite3 shell mid-write,
// short enough that a stuck lock costs one hitch and not a frozen start.
constexpr int BUSY_TIMEOUT_MS = 300;
// The accepted shape of the table, as name:declared type:primary key position of each column.
constexpr std::string_view PREFS_COLUMNS = "key:TEXT:1,value::0";

// WAL with synchronous=NORMAL: a commit is in the -wal file by the time the call returns, so a
// killed process loses nothing it saved; only a power cut right after a commit may drop that last
// write, which is a fair trade for not waiting on the disk at every coin.
constexpr const char* JOURNAL_SETTINGS = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
// The value column has no declared type, so SQLite keeps each value's own kind (INTEGER, REAL,
// TEXT) instead of converting it; that is what keeps "42" text and 2.0 a float.
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// Why this run cannot save, or nothing when it can.
using Problem = std::optional<std::string>;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// ---- Opening -----------------------------------------------------------------------------------

enum class Verdict {
    Store,       // ours, of this version or an older one, whole
    Fresh,       // empty: a new or zero-byte file
    Newer,       // ours, written by a newer version of the game: read only
    Damaged,     // ours, but damaged: moved aside
    Broken,      // SQLite says the file is damaged; whose it is the header must tell
    NotOurs,     // another program's database: refused
    Unreadable,  // locked, no permission, a full disk: says nothing about the file
};

struct Finding {
    Verdict verdict;
    std::string reason;
    std::vector<std::string> unusableRows = {};  // rows of a store that no read can give back
};

// Only damage the file itself shows counts against it; a lock, a full disk or a missing
// permission says nothing about the values in it.
Finding Failure(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return {damaged ? Verdict::Broken : Verdict::Unreadable, sqlite3_errmsg(db)};
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

Problem Execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
    return sqlite3_errmsg(db);
}

// Returns null and says why when the file cannot be opened.
Database Connect(const std::string& name, int flags, std::string& problem) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);  // SQLite hands out a handle even on failure, to carry the message
    if (result != SQLITE_OK) {
        problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    return db;
}

// True for a file with bytes that do not start with SQLite's header. Checked before SQLite sees
// the file, because SQLite would take a -wal and -shm lying next to it as its own and rewrite them.
bool IsForeignFile(const fs::path& path) {
    constexpr std::string_view HEADER("SQLite format 3\0", 16);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // missing, or unreadable: SQLite's own error says more
    char start[HEADER.size()] = {};
    in.read(start, sizeof start);
    const auto length = static_cast<std::size_t>(in.gcount());
    return length > 0 && std::string_view(start, length) != HEADER;
}

// The application id in the first page of the file as it lies on the disk, or 0; for a file SQLite
// cannot read any more, to tell a damaged store of ours from someone else's.
std::int32_t ApplicationIdOnDisk(const fs::path& path) {
    constexpr std::size_t AT = 68;  // a big-endian 32-bit number in SQLite's 100-byte header
    std::array<unsigned char, AT + 4> header{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
    return static_cast<std::int32_t>(std::uint32_t{header[AT]} << 24 | std::uint32_t{header[AT + 1]} << 16 |
                                      std::uint32_t{header[AT + 2]} << 8 | std::uint32_t{header[AT + 3]});
}

// Reads the header and the schema only, so a file that turns out not to be ours keeps its bytes.
Finding Inspect(sqlite3* db) {
    Statement query = Prepare(db,
                              "SELECT (SELECT application_id FROM pragma_application_id),"
                              " (SELECT user_version FROM pragma_user_version),"
                              " (SELECT count(*) FROM sqlite_schema),"
                              " (SELECT count(*) FROM sqlite_schema"
                              "  WHERE type = 'table' AND name = 'prefs'),"
                              " (SELECT group_concat(name || ':' || upper(type) || ':' || pk)"
                              "  FROM (SELECT * FROM pragma_table_info('prefs') ORDER BY cid))");
    if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return Failure(db);

    const std::int32_t applicationId = sqlite3_column_int(query.get(), 0);
    const std::int32_t version = sqlite3_column_int(query.get(), 1);
    const int objects = sqlite3_column_int(query.get(), 2);
    const int prefsTables = sqlite3_column_int(query.get(), 3);
    const auto* columns = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 4));

    // A new or zero-byte file: SQLite reads it as an empty database.
    if (applicationId == 0 && objects == 0) return {Verdict::Fresh, {}};
    if (applicationId == 0) return {Verdict::NotOurs, "it is a database without this game's application id"};
    if (applicationId != APPLICATION_ID) {
        return {Verdict::NotOurs, fmt::format("it is a database of application id {:#x}, not this game's",
                                              static_cast<std::uint32_t>(applicationId))};
    }
    if (version > SCHEMA_VERSION) {
        return {Verdict::Newer, fmt::format("it was written by a newer version of the game (store version {0}; this "
                                            "version writes {1}), so it is only read and left as it is",
                                            version, SCHEMA_VERSION)};
    }
    if (prefsTables != 1 || !columns || columns != PREFS_COLUMNS) {
        return {Verdict::Damaged, "it has no prefs table of the expected shape"};
    }
    return {Verdict::Store, {}};
}

// A file cut short or patched together can still read row by row while its key index has lost
// entries; every write after that would add a second row for a key or fail as malformed. The full
// check compares the index with the table; on a store of a few keys it costs next to nothing.
Finding CheckIntegrity(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA integrity_check");
    if (!check) return Failure(db);
    const int result = sqlite3_step(check.get());
    if (result != SQLITE_ROW) return Failure(db);
    const std::string_view first(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(check.get(), 0)));
    if (first == "ok") return {Verdict::Store, {}};
    return {Verdict::Damaged, fmt::format("integrity check: {}", first)};
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string_view();
}

// Copies every row into the cache. Values of a kind this store never writes (NULL, BLOB, integers
// wider than 32 bits, left by hand edits) are left out and noted, so reading them gives the
// caller's default.
Finding Load(sqlite3* db, PreferencesStore& cache) {
    Statement rows = Prepare(db, "SELECT key, value FROM prefs");
    if (!rows) return Failure(db);
    sqlite3_stmt* row = rows.get();
    Finding found{Verdict::Store, {}};
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(row)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(row, 0);
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (value >= INT32_MIN && value <= INT32_MAX) {
                    cache.SetInt(key, static_cast<std::int32_t>(value));
                } else {
                    found.unusableRows.push_back(
                        fmt::format("key \"{}\" holds {}, outside the 32-bit integer range", key, value));
                }
                break;
            }
            case SQLITE_FLOAT:
                cache.SetFloat(key, static_cast<float>(sqlite3_column_double(row, 1)));
                break;
            case SQLITE_TEXT:
                cache.SetString(key, ColumnText(row, 1));
                break;
            case SQLITE_BLOB:
                found.unusableRows.push_back(fmt::format("key \"{}\" holds a blob", key));
                break;
            default:
                found.unusableRows.push_back(fmt::format("key \"{}\" holds NULL", key));
                break;
        }
    }
    if (result != SQLITE_DONE) return Failure(db);
    return found;
}

Finding Read(sqlite3* db, PreferencesStore& cache) {
    Finding found = Inspect(db);
    if (found.verdict == Verdict::Newer) {
        // A later version's table may have changed shape; whatever reads as keys and values is
        // taken, nothing is checked.
        Finding loaded = Load(db, cache);
        found.unusableRows = std::move(loaded.unusableRows);
        return found;
    }
    if (found.verdict != Verdict::Store) return found;
    found = CheckIntegrity(db);
    if (found.verdict == Verdict::Store) found = Load(db, cache);
    // Damage found once the file is known to be ours.
    if (found.verdict == Verdict::Broken) found.verdict = Verdict::Damaged;
    return found;
}

// One transaction, so a file never carries our application id without its table.
Problem Initialise(sqlite3* db) {
    static const std::string sql = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value);"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        APPLICATION_ID, SCHEMA_VERSION);
    Problem problem = Execute(db, sql.c_str());
    if (problem && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
    return problem;
}

Problem CreateParentFolder(const fs::path& path) {
    const fs::path folder = path.parent_path();
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return fmt::format("cannot create folder {}: {}", folder.string(), error.message());
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

fs::path Companion(const fs::path& path, std::string_view suffix) {
    fs::path companion = path;
    companion += suffix;
    return companion;
}

// Two bad files within one second must not overwrite each other's evidence.
fs::path UnusedAsideName(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path candidate = base;
    std::error_code error;
    for (int n = 1; fs::exists(candidate, error); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

constexpr std::array<std::string_view, 3> COMPANION_SUFFIXES{"-wal", "-shm", "-journal"};

void (*setAsideStepHook)(int step) = nullptr;

// Keeps a damaged store for a developer to look at and frees the original path for a new store.
// The -wal, -shm and -journal files go along, because SQLite pairs them with a database by name and
// would otherwise apply them to the new one. A kill at any step leaves the files together under
// one name, the old one or the folder set aside:
//   1 every file is copied into "<path>.corrupt.<pid>.tmp" (copied, not linked: a main file a kill
//     leaves behind may be opened again, and must not change the copy set aside);
//   2 that folder takes its final name in one rename;
//   3 the originals go, the main file last, so no -wal is ever left without its database.
// A staging folder a kill left in step 1 is removed the next time: the originals were still there.
Problem MoveAside(const fs::path& path, const std::string& reason) {
    int step = 0;
    const auto nextStep = [&step] {
        if (setAsideStepHook) setAsideStepHook(step);
        ++step;
    };
    std::error_code error;
    std::vector<fs::path> files{path};
    for (std::string_view suffix : COMPANION_SUFFIXES)
        if (fs::exists(Companion(path, suffix), error)) files.push_back(Companion(path, suffix));

    const fs::path stagingFor = Companion(path, ".corrupt");
    RemoveLeftoverTemporaries(stagingFor);
    const fs::path staging = TemporaryPathFor(stagingFor);
    const fs::path aside = UnusedAsideName(path);
    const auto stuck = [&](std::string_view why) {
        fs::remove_all(staging, error);
        return fmt::format("it is not a valid store ({}) and cannot be moved aside: {}", reason, why);
    };
    fs::remove_all(staging, error);
    fs::create_directory(staging, error);
    if (error) return stuck(error.message());
    for (const fs::path& file : files) {
        nextStep();
        fs::copy_file(file, staging / file.filename(), error);
        if (error) return stuck(error.message());
    }
    nextStep();
    fs::rename(staging, aside, error);
    if (error) return stuck(error.message());
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        nextStep();
        fs::remove(*file, error);
        if (error) return fmt::format("cannot remove {} once it was kept in {}: {}", file->string(), aside.string(), error.message());
    }
    Log::Error(
        "Preferences file {} is not a valid store ({}); moved it into the folder {} and starting with "
        "empty preferences",
        path.string(), reason, aside.string());
    return std::nullopt;
}

// An immutable connection needs no -shm file, which a reader of a WAL database must otherwise
// create next to it; in a read-only folder it is the only way in.
std::string ImmutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Text is bound without a copy: the bindings are cleared before the call that made them returns.
// An empty string_view may carry a null pointer, which SQLite would store as NULL instead of "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// ---- The store ---------------------------------------------------------------------------------

class SqlitePreferencesStore final : public PreferencesStore {
public:
    explicit SqlitePreferencesStore(fs::path path) : path_(std::move(path)) {
        if (Problem problem = Open()) ReportCannotSave(*problem);
    }
    ~SqlitePreferencesStore() override {
        if (transactions_ > 0 && db_) Execute(db_.get(), "COMMIT");
    }

    void SetInt(std::string_view key, std::int32_t value) override {
        cache_->SetInt(key, value);
        Upsert(key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
    }
    // NOTE: SQLite stores a NaN as NULL, so a NaN reads back as the default after a restart.
    void SetFloat(std::string_view key, float value) override {
        cache_->SetFloat(key, value);
        Upsert(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
    }
    void SetString(std::string_view key, std::string_view value) override {
        cache_->SetString(key, value);
        Upsert(key, [value](sqlite3_stmt* s) { BindText(s, 2, value); });
    }
    void DeleteKey(std::string_view key) override {
        cache_->DeleteKey(key);
        if (!remove_) return;
        BindText(remove_.get(), 1, key);
        Run(remove_.get());
    }

    bool HasKey(std::string_view key) const override { return cache_->HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
        return cache_->GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override { return cache_->GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return cache_->GetString(key, fallback);
    }

    void BeginTransaction() override {
        if (transactions_++ > 0 || !db_) return;
        if (Problem problem = Execute(db_.get(), "BEGIN IMMEDIATE")) ReportCannotSave(*problem);
    }
    void CommitTransaction() override {
        if (--transactions_ > 0 || !db_ || sqlite3_get_autocommit(db_.get())) return;
        if (Problem problem = Execute(db_.get(), "COMMIT")) {
            Execute(db_.get(), "ROLLBACK");
            ReportCannotSave(*problem);
        }
    }

private:
    Problem Open();
    void RefuseWhatIsNotAStore() const;
    void Lock();
    Problem LoadWithoutWriting(std::string problem);
    void ReportUnusableRows(const Finding& found) const;
    Problem Attach(Database db, bool fresh);

    template <class BindValue>
    void Upsert(std::string_view key, BindValue bindValue) {
        if (!upsert_) return;  // there is no file to write; that was reported when opening
        BindText(upsert_.get(), 1, key);
        bindValue(upsert_.get());
        Run(upsert_.get());
    }

    // Autocommit outside a transaction: the change is committed when the step is done.
    // NOTE: after a failed write the next ones are still tried (a full disk may clear), so the
    // file can miss single values of this run while holding later ones.
    void Run(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) == SQLITE_DONE)
            WrittenToStore();
        else
            ReportCannotSave(sqlite3_errmsg(db_.get()));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    // Once per run: the player's values still work from memory, and a line per coin would bury
    // everything else in the log.
    void ReportCannotSave(std::string_view reason) {
        if (cannotSaveReported_) return;
        cannotSaveReported_ = true;
        Log::Error(
            "Preferences file {} cannot be written ({}); progress of this run will not be "
            "saved",
            path_.string(), reason);
    }

    fs::path path_;
    StoreLock lock_;  // declared before the database, so it is let go only once the file is closed
    std::unique_ptr<PreferencesStore> cache_ = CreateMemoryPreferencesStore();
    Database db_;  // declared before the statements, so they are finalized first
    Statement upsert_;
    Statement remove_;
    int transactions_ = 0;  // how deep the open transactions nest
    bool cannotSaveReported_ = false;
};

[[noreturn]] void Refuse(const fs::path& path, std::string_view why) {
    throw PreferencesFileRefused(fmt::format("Preferences file {0} is not used: {1}", path.string(), why));
}

// A database SQLite finds damaged is ours to move aside only when its header says so.
void RefuseUnlessOurs(const fs::path& path, const Finding& found) {
    if (ApplicationIdOnDisk(path) != APPLICATION_ID)
        Refuse(path, fmt::format("it is a damaged database ({0}), and not this game's; it was left as it is",
                                 found.reason));
}

// SQLite follows the names of the companions, so they must be files too; and a file that is not
// an SQLite database, or is another program's, is not ours to move.
void SqlitePreferencesStore::RefuseWhatIsNotAStore() const {
    std::error_code error;
    for (std::string_view suffix : COMPANION_SUFFIXES) {
        const fs::path companion = Companion(path_, suffix);
        const fs::file_status companionStatus = fs::symlink_status(companion, error);
        if (fs::exists(companionStatus) && !fs::is_regular_file(companionStatus))
            Refuse(path_, fmt::format("{0} beside it is not a regular file; both were left as they are",
                                      companion.string()));
    }
    if (IsForeignFile(path_)) Refuse(path_, "it is not an SQLite database; it was left as it is");
    // Another program's database is known by its header and schema in the main file, which an
    // immutable look reads without making or changing any file, before the lock file is made beside
    // it. (A store of ours whose first values are still in its -wal shows an empty main file.)
    std::string ignored;
    if (fs::exists(path_, error)) {
        if (Database db = Connect(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, ignored)) {
            const Finding found = Inspect(db.get());
            if (found.verdict == Verdict::NotOurs) Refuse(path_, found.reason + "; it was left as it is");
            if (found.verdict == Verdict::Broken) RefuseUnlessOurs(path_, found);
        }
    }
}

// Two copies of the game on one store would each write their own progress over the other's.
void SqlitePreferencesStore::Lock() {
    lock_ = StoreLock::Take(path_);
    switch (lock_.GetState()) {
        case StoreLock::State::Held: return;
        case StoreLock::State::InUse:
            Refuse(path_, "another copy of the game is using it; close that one first, or give this one a "
                          "store of its own with --prefs");
        case StoreLock::State::Unavailable:
            Log::Error("Preferences file {0} cannot be locked ({1}); a second copy of the game would not be kept off it",
                       path_.string(), lock_.Reason());
            return;
    }
}

Problem SqlitePreferencesStore::Open() {
    // Reads file types only, opening nothing: a pipe would block the open, and a device must never
    // be renamed or written.
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        Refuse(path_, "it is not a regular file (a folder, a device or a pipe); it was left as it is");
    // A link's own target is the store, so the companions and the lock sit beside the real file.
    if (fs::is_symlink(fs::symlink_status(path_, error))) {
        path_ = fs::canonical(path_, error);
        if (error) Refuse(path_, "it is a link that leads nowhere");
    }
    RefuseWhatIsNotAStore();
    if (Problem problem = CreateParentFolder(path_)) return problem;
    Lock();
    // The second pass opens the new file after a damaged one was moved aside.
    for (int pass = 0; pass < 2; ++pass) {
        std::string problem;
        Database db = Connect(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
        if (!db) return LoadWithoutWriting(problem);
        // SQLite quietly falls back to read-only when the file's permissions forbid writing.
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            db.reset();
            return LoadWithoutWriting("the file is read-only");
        }
        // Closing the last connection folds a -wal file into the database. Until the file is
        // known to be ours, a -wal it came with stays as it was found. (Without one, closing only
        // removes the empty -wal and -shm files that reading created.)
        if (fs::exists(Companion(path_, "-wal"), error)) {
            sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }

        const Finding found = Read(db.get(), *cache_);
        switch (found.verdict) {
            case Verdict::Store:
                ReportUnusableRows(found);
                return Attach(std::move(db), false);
            case Verdict::Fresh:
                return Attach(std::move(db), true);
            case Verdict::Newer:
            case Verdict::Unreadable:
                db.reset();
                return LoadWithoutWriting(found.reason);
            case Verdict::NotOurs:
                Refuse(path_, found.reason + "; it was left as it is");
            case Verdict::Broken:
                db.reset();
                RefuseUnlessOurs(path_, found);
                [[fallthrough]];
            case Verdict::Damaged:
                db.reset();
                cache_ = CreateMemoryPreferencesStore();  // rows read before the damage showed
                if (Problem stuck = MoveAside(path_, found.reason)) return stuck;
                break;
        }
    }
    return "it is still not a valid store after the old file was moved aside";
}

// This process may not write the file or its folder, or the disk is full, but a file that is there
// still holds the player's progress, so its values are read for this run, the first way in that
// works:
//   read-only   sees what a killed run left in the -wal file; needs the -shm index of that file,
//               or room to create one;
//   exclusive   keeps the index in memory instead, so a full disk does not stop it (it needs
//               permission to write, not room);
//   immutable   needs neither, for a read-only folder without a -shm file, but ignores the -wal.
// Without a -wal file the immutable way sees everything and is tried first: it makes no file.
Problem SqlitePreferencesStore::LoadWithoutWriting(std::string problem) {
    std::error_code error;
    if (!fs::exists(path_, error)) return problem;
    struct Way {
        std::string name;
        int flags;
        const char* setup;
    };
    const Way immutable{ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr};
    std::vector<Way> ways{
        {path_.string(), SQLITE_OPEN_READONLY, nullptr},
        {path_.string(), SQLITE_OPEN_READWRITE, "PRAGMA locking_mode = EXCLUSIVE"},
    };
    ways.insert(fs::exists(Companion(path_, "-wal"), error) ? ways.end() : ways.begin(), immutable);
    for (const Way& way : ways) {
        std::string ignored;
        cache_ = CreateMemoryPreferencesStore();
        Database db = Connect(way.name, way.flags, ignored);
        if (!db) continue;
        // Closing must not fold the -wal file into a file that has no room for it.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (way.setup && Execute(db.get(), way.setup)) continue;
        const Finding found = Read(db.get(), *cache_);
        if (found.verdict == Verdict::Store || found.verdict == Verdict::Newer) {
            ReportUnusableRows(found);
            return problem;
        }
    }
    cache_ = CreateMemoryPreferencesStore();
    return problem;
}

void SqlitePreferencesStore::ReportUnusableRows(const Finding& found) const {
    for (const std::string& row : found.unusableRows) {
        Log::Error("Preferences file {0}: {1}; it reads as the default", path_.string(), row);
    }
}

Problem SqlitePreferencesStore::Attach(Database db, bool fresh) {
    sqlite3* raw = db.get();
    if (Problem problem = Execute(raw, JOURNAL_SETTINGS)) return problem;
    if (fresh) {
        if (Problem problem = Initialise(raw)) return problem;
        WrittenToStore();
    }
    Statement upsert = Prepare(raw, UPSERT_SQL);
    Statement remove = Prepare(raw, DELETE_SQL);
    if (!upsert || !remove) return sqlite3_errmsg(raw);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    remove_ = std::move(remove);
    return std::nullopt;
}

// ---- Default path ------------------------------------------------------------------------------

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path) {
    return std::make_unique<SqlitePreferencesStore>(path);
}

void SetSetAsideStepHook(void (*hook)(int step)) { setAsideStepHook = hook; }

std::filesystem::path DefaultPreferencesPath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return fs::path(data) / "herdlift" / "prefs.sqlite3";
    }
    return HomeFolder() / ".local" / "share" / "herdlift" / "prefs.sqlite3";
}

}  // namespace platform
