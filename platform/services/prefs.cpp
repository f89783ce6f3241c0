#include "platform/services/prefs.h"

#include "platform/core/log.h"
#include "platform/core/numbers.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace seaside {
namespace {

using Kind = PreferenceStore::Kind;
using Entry = PreferenceStore::Entry;

constexpr int kSchemaVersion = 1;
// How long a write waits for another process's write to end before it fails.
constexpr std::chrono::milliseconds kBusyTimeout{5000};
constexpr std::string_view kInMemory = ":memory:";

// The stored text of the table is its shape (SQLite keeps "CREATE TABLE " and this body as written):
// change it only together with a new schema version.
// The kind column holds the Kind codes; floats are kept as the integer bits of the 32-bit float,
// because SQLite binds a NaN as NULL and so a REAL could not hold every float.
constexpr const char* kTableBody = "prefs (key TEXT PRIMARY KEY NOT NULL, "
                                   "kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), "
                                   "value ANY NOT NULL) STRICT, WITHOUT ROWID";
static_assert(static_cast<int>(Kind::Integer) == 0 && static_cast<int>(Kind::Float) == 1 &&
                  static_cast<int>(Kind::Text) == 2,
              "kind codes are stored in the file");

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;

// One use of a prepared statement: binds its parameters, and leaves it reset and unbound for the
// next use however the use ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& bindInt(int index, int64_t value) {
        keep(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Use& bindText(int index, std::string_view text) {
        // An empty view may carry no data pointer, which would bind NULL instead of empty text.
        keep(sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                                 SQLITE_STATIC, SQLITE_UTF8));
        return *this;
    }
    int step() { return bound_ == SQLITE_OK ? sqlite3_step(statement_) : bound_; }

    int64_t intColumn(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string textColumn(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }

private:
    void keep(int rc) {
        if (bound_ == SQLITE_OK) bound_ = rc;
    }
    sqlite3_stmt* statement_;
    int bound_ = SQLITE_OK;
};

// Fills kind and value of an entry from a (kind, value) pair of columns.
void readValue(const Use& use, int kindColumn, Entry& entry) {
    entry.kind = static_cast<Kind>(use.intColumn(kindColumn));
    switch (entry.kind) {
    case Kind::Integer:
        entry.intValue = static_cast<int32_t>(use.intColumn(kindColumn + 1));
        break;
    case Kind::Float:
        entry.floatValue = bitCast<float>(static_cast<uint32_t>(use.intColumn(kindColumn + 1)));
        break;
    case Kind::Text:
        entry.textValue = use.textColumn(kindColumn + 1);
        break;
    }
}

// First column of the first row of a query made of our own text (pragmas, schema checks).
int queryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    Use use(raw);
    rc = use.step();
    if (rc == SQLITE_ROW) result = use.textColumn(0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryInt(sqlite3* db, const char* sql, int64_t& result) {
    std::string text;
    int rc = queryText(db, sql, text);
    if (rc == SQLITE_OK) std::from_chars(text.data(), text.data() + text.size(), result);
    return rc;
}

// What lies at a store's path, judged before SQLite opens it, because opening resets the "-wal"
// and "-shm" files beside anything SQLite might take for a database. SQLite would take an empty
// file for a new database; this store never leaves one (see createFile), so it is damage.
enum class Found { Nothing, Empty, NoDatabase, MaybeDatabase };

Found inspect(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return Found::Nothing;
    // Folders, devices and files that cannot be read are left to SQLite, which says why it cannot
    // open them; they are no damage to move aside.
    if (ec || status.type() != std::filesystem::file_type::regular) return Found::MaybeDatabase;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Found::MaybeDatabase;
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[kMagic.size()];
    in.read(header, sizeof header);
    if (in.gcount() == 0) return in.eof() ? Found::Empty : Found::MaybeDatabase;
    return in.gcount() == sizeof header && std::string_view(header, sizeof header) == kMagic
               ? Found::MaybeDatabase
               : Found::NoDatabase;
}

// While another process writes: SQLite's own busy handler sleeps ever longer between tries, up to
// 100 ms, and a waiter that sleeps that long rarely finds the lock free while other copies write
// one after another, so it could wait out its timeout and lose its write. Short steady tries give
// every waiter its turn.
int waitForLock(void* started, int tries) {
    auto& since = *static_cast<std::chrono::steady_clock::time_point*>(started);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) since = now;
    if (now - since >= kBusyTimeout) return 0;
    sqlite3_sleep(1);
    return 1;
}

bool hasShape(sqlite3* db, int& rc) {
    std::string shape;
    rc = queryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", shape);
    return shape == std::string("CREATE TABLE ") + kTableBody;
}

// Whether anything, even a dangling link, is at `p`.
bool occupied(const std::filesystem::path& p, std::error_code& ec) {
    const std::filesystem::file_status status = std::filesystem::symlink_status(p, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        ec.clear();
        return false;
    }
    return !ec;
}

// Moves a damaged store and its side files to the first free "<file>.damaged-<N>", never replacing
// anything. Returns where it went, or leaves the reason in `failure`.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& failure) {
    constexpr const char* kSideFiles[] = {"-wal", "-shm"};
    const std::string base = file.string();
    for (int n = 1;; ++n) {
        const std::string target = base + ".damaged-" + std::to_string(n);
        std::error_code ec;
        bool taken = occupied(target, ec);
        for (const char* side : kSideFiles)
            if (!taken && !ec) taken = occupied(target + side, ec);
        if (ec) {
            failure = fmt::format("cannot inspect \"{}\": {}", target, ec.message());
            return std::nullopt;
        }
        if (taken) continue;

        // Side files go first: a fresh store must never meet the write-ahead log of the old one.
        for (const char* side : kSideFiles) {
            if (occupied(base + side, ec)) std::filesystem::rename(base + side, target + side, ec);
            if (ec) {
                failure = fmt::format("cannot move \"{}{}\": {}", base, side, ec.message());
                return std::nullopt;
            }
        }
        std::filesystem::rename(file, target, ec);
        if (ec) {
            failure = fmt::format("cannot move it: {}", ec.message());
            return std::nullopt;
        }
        return target;
    }
}

} // namespace

class PreferenceStore::Connection {
public:
    // Opens the store file, moving a damaged one aside; falls back to memory, never fails.
    static std::unique_ptr<Connection> openStore(const std::filesystem::path& file);

    std::optional<Entry> find(std::string_view key);
    std::vector<Entry> list();
    void putNumber(std::string_view key, Kind kind, int64_t value);
    int32_t add(std::string_view key, int32_t amount);
    void putText(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void removeAll();

private:
    enum class Fault { None, Damaged, Unavailable };
    struct Opened {
        std::unique_ptr<Connection> connection;
        Fault fault = Fault::None;
        std::string reason;
    };

    // Opens, checks and if new initialises the store at `target`, which may be ":memory:";
    // `create` lets SQLite make a missing file. Messages name `file`.
    static Opened open(const std::filesystem::path& file, const std::string& target, bool create);
    // Opens the store file, first making it with createFile when there is none.
    static Opened openOrCreate(const std::filesystem::path& file);
    // The reason when no whole store could be put at `file`.
    static std::optional<std::string> createFile(const std::filesystem::path& file);
    static std::unique_ptr<Connection> openInMemory(const std::filesystem::path& file);
    Opened fail(int rc);
    Opened damaged(std::string reason);
    int prepare(const char* sql, StatementPtr& statement);
    template <class Describe> bool finishWrite(Use& use, Describe describe);
    bool run(const char* sql, std::string_view what);
    void readFailed(std::string_view what);

    std::string file_; // for messages
    std::chrono::steady_clock::time_point waitStarted_; // of the busy handler
    DatabasePtr db_;
    StatementPtr get_, put_, remove_, removeAll_, list_;
};

PreferenceStore::Connection::Opened PreferenceStore::Connection::open(const std::filesystem::path& file,
                                                                      const std::string& target, bool create) {
    auto connection = std::make_unique<Connection>();
    Connection& c = *connection;
    c.file_ = file.string();
    if (target != kInMemory) {
        const Found found = inspect(target);
        if (found == Found::Empty) return c.damaged("it is empty");
        if (found == Found::NoDatabase) return c.damaged("it is not a database file");
    }
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    c.db_.reset(raw);
    if (!raw) throw std::bad_alloc();
    if (rc != SQLITE_OK) return c.fail(rc);
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, waitForLock, &c.waitStarted_);
    // Nothing done through this connection may corrupt the file, whatever the file holds.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until the file is known to be ours, nothing may write to it: not even a closing checkpoint.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    if ((rc = queryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return c.fail(rc);
    if (check != "ok") return c.damaged("quick check: " + check);

    int64_t version = 0;
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return c.fail(rc);
    if (version > kSchemaVersion)
        return c.damaged(fmt::format("schema version {} is newer than {}", version, kSchemaVersion));
    if (version < 0) return c.damaged(fmt::format("unknown schema version {}", version));
    if (version == 0) {
        int64_t objects = 0;
        if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
            return c.fail(rc);
        if (objects != 0) return c.damaged("it holds tables of an unknown schema");
    } else if (!hasShape(db, rc)) {
        return rc == SQLITE_OK ? c.damaged("its prefs table has an unknown shape") : c.fail(rc);
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    if ((rc = queryText(db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return c.fail(rc);
    if (mode != "wal" && target != kInMemory)
        Log::info(fmt::format("preference store \"{}\": the file system refuses a write-ahead log, "
                              "using journal mode {}",
                              c.file_, mode));
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return c.fail(rc);
    if (version == 0) {
        // Another process may be creating the same store at the same moment.
        const std::string create =
            fmt::format("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS {}; PRAGMA user_version = {}; COMMIT",
                        kTableBody, kSchemaVersion);
        if ((rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            Opened failed = c.fail(rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
        if (!hasShape(db, rc))
            return rc == SQLITE_OK ? c.damaged("its prefs table has an unknown shape") : c.fail(rc);
    }

    if ((rc = c.prepare("SELECT kind, value FROM prefs WHERE key = ?1", c.get_)) != SQLITE_OK ||
        (rc = c.prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                        "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                        c.put_)) != SQLITE_OK ||
        (rc = c.prepare("DELETE FROM prefs WHERE key = ?1", c.remove_)) != SQLITE_OK ||
        (rc = c.prepare("DELETE FROM prefs", c.removeAll_)) != SQLITE_OK ||
        (rc = c.prepare("SELECT key, kind, value FROM prefs ORDER BY key", c.list_)) != SQLITE_OK)
        return c.fail(rc);
    return {std::move(connection), Fault::None, {}};
}

std::unique_ptr<PreferenceStore::Connection>
PreferenceStore::Connection::openInMemory(const std::filesystem::path& file) {
    Opened opened = open(file, std::string(kInMemory), true);
    // A fresh in-memory database fails only when memory runs out.
    if (!opened.connection) throw std::bad_alloc();
    return std::move(opened.connection);
}

PreferenceStore::Connection::Opened PreferenceStore::Connection::fail(int rc) {
    const int primary = rc & 0xff;
    const bool broken = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {nullptr, broken ? Fault::Damaged : Fault::Unavailable, sqlite3_errmsg(db_.get())};
}

PreferenceStore::Connection::Opened PreferenceStore::Connection::damaged(std::string reason) {
    return {nullptr, Fault::Damaged, std::move(reason)};
}

int PreferenceStore::Connection::prepare(const char* sql, StatementPtr& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc;
}

template <class Describe> bool PreferenceStore::Connection::finishWrite(Use& use, Describe describe) {
    if (use.step() == SQLITE_DONE) return true;
    Log::error(fmt::format("preference store \"{}\": cannot {}: {}", file_, describe(),
                           sqlite3_errmsg(db_.get())));
    return false;
}

bool PreferenceStore::Connection::run(const char* sql, std::string_view what) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::error(fmt::format("preference store \"{}\": cannot {}: {}", file_, what, sqlite3_errmsg(db_.get())));
    return false;
}

void PreferenceStore::Connection::readFailed(std::string_view what) {
    Log::error(
        fmt::format("preference store \"{}\": cannot read {}: {}", file_, what, sqlite3_errmsg(db_.get())));
}

std::optional<Entry> PreferenceStore::Connection::find(std::string_view key) {
    Use use(get_.get());
    use.bindText(1, key);
    const int rc = use.step();
    if (rc == SQLITE_ROW) {
        Entry entry;
        entry.key = key;
        readValue(use, 0, entry);
        return entry;
    }
    if (rc != SQLITE_DONE) readFailed(fmt::format("\"{}\"", key));
    return std::nullopt;
}

std::vector<Entry> PreferenceStore::Connection::list() {
    std::vector<Entry> result;
    Use use(list_.get());
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        Entry& entry = result.emplace_back();
        entry.key = use.textColumn(0);
        readValue(use, 1, entry);
    }
    if (rc != SQLITE_DONE) readFailed("the keys");
    return result;
}

void PreferenceStore::Connection::putNumber(std::string_view key, Kind kind, int64_t value) {
    Use use(put_.get());
    use.bindText(1, key).bindInt(2, static_cast<int>(kind)).bindInt(3, value);
    finishWrite(use, [&] { return fmt::format("set \"{}\"", key); });
}

// BEGIN IMMEDIATE takes the write lock before the read (waiting up to the busy timeout), so no
// other process can write between the read and the write.
int32_t PreferenceStore::Connection::add(std::string_view key, int32_t amount) {
    const std::string what = fmt::format("add to \"{}\"", key);
    const bool locked = run("BEGIN IMMEDIATE", what);
    const std::optional<Entry> entry = find(key);
    const int32_t before = entry && entry->kind == Kind::Integer ? entry->intValue : 0;
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(before) + static_cast<uint32_t>(amount));
    if (!locked) return sum;
    Use use(put_.get());
    use.bindText(1, key).bindInt(2, static_cast<int>(Kind::Integer)).bindInt(3, sum);
    if (finishWrite(use, [&] { return what; }) && run("COMMIT", what)) return sum;
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return sum;
}

void PreferenceStore::Connection::putText(std::string_view key, std::string_view value) {
    Use use(put_.get());
    use.bindText(1, key).bindInt(2, static_cast<int>(Kind::Text)).bindText(3, value);
    finishWrite(use, [&] { return fmt::format("set \"{}\"", key); });
}

void PreferenceStore::Connection::remove(std::string_view key) {
    Use use(remove_.get());
    use.bindText(1, key);
    finishWrite(use, [&] { return fmt::format("delete \"{}\"", key); });
}

void PreferenceStore::Connection::removeAll() {
    Use use(removeAll_.get());
    finishWrite(use, [] { return std::string("delete all keys"); });
}

PreferenceStore::Connection::Opened PreferenceStore::Connection::openOrCreate(const std::filesystem::path& file) {
    if (file.native() == kInMemory) return open(file, file.string(), true);
    std::error_code ec;
    if (!occupied(file, ec) && !ec)
        if (std::optional<std::string> failure = createFile(file))
            return {nullptr, Fault::Unavailable, std::move(*failure)};
    return open(file, file.string(), false);
}

// A new store is built whole under a name of this process's own beside the file and then linked
// into place, so a second process opening the same store at the same moment finds either no file
// or a whole store, never the empty file SQLite starts a database with.
std::optional<std::string> PreferenceStore::Connection::createFile(const std::filesystem::path& file) {
    // A short name, so that any name the store's own can have fits beside it.
    const std::string building = (file.parent_path() / (".seaside-new-store-" + std::to_string(getpid()))).string();
    auto removeBuilding = [&] {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(building + suffix, ignored);
    };
    // Left over when a process of the same number died here.
    removeBuilding();
    Opened made = open(file, building, true);
    if (!made.connection) {
        removeBuilding();
        return made.reason;
    }
    made.connection.reset(); // closing moves the write-ahead log into the file

    std::error_code ec;
    std::filesystem::create_hard_link(building, file, ec);
    if (ec && ec != std::errc::file_exists && !occupied(file, ec) && !ec)
        // A file system without hard links: the same move, without the guard against a second maker.
        std::filesystem::rename(building, file, ec);
    // Another process put its store in place first: that one is opened.
    if (ec == std::errc::file_exists) ec.clear();
    const std::string failure = ec ? ec.message() : std::string();
    removeBuilding();
    if (!failure.empty()) return fmt::format("cannot put a new store in place: {}", failure);
    return std::nullopt;
}

std::unique_ptr<PreferenceStore::Connection>
PreferenceStore::Connection::openStore(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto keepInMemory = [&](std::string_view what) {
        Log::error(fmt::format("preference store \"{}\" {}; preferences are kept in memory for this run",
                               name, what));
        return openInMemory(file);
    };

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return keepInMemory(fmt::format("cannot create its folder ({})", ec.message()));

    Opened opened = openOrCreate(file);
    if (opened.fault == Fault::Unavailable)
        return keepInMemory(fmt::format("cannot be opened ({})", opened.reason));
    if (opened.fault == Fault::None) return std::move(opened.connection);

    std::string failure;
    const std::optional<std::filesystem::path> moved = moveAside(file, failure);
    if (!moved) return keepInMemory(fmt::format("is damaged ({}) and {}", opened.reason, failure));
    const std::string damage = opened.reason;
    opened = openOrCreate(file);
    if (!opened.connection)
        return keepInMemory(fmt::format("is damaged ({}), was moved to \"{}\", and a fresh store cannot "
                                        "be made ({})",
                                        damage, moved->string(), opened.reason));
    Log::error(fmt::format("preference store \"{}\" is damaged ({}); moved it to \"{}\" and started a "
                           "fresh store",
                           name, damage, moved->string()));
    return std::move(opened.connection);
}

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : file_(std::move(file)), connection_(Connection::openStore(file_)) {}

PreferenceStore::~PreferenceStore() = default;

std::filesystem::path PreferenceStore::defaultPath() {
    // A relative data home is ignored, so a stray variable cannot scatter stores around; with no
    // HOME either, the store lands under the working folder.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "seaside" / "prefs.db";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".local" / "share" / "seaside" / "prefs.db";
}

int32_t PreferenceStore::getInt(std::string_view key) const {
    const std::optional<Entry> entry = connection_->find(key);
    return entry && entry->kind == Kind::Integer ? entry->intValue : 0;
}

float PreferenceStore::getFloat(std::string_view key) const {
    const std::optional<Entry> entry = connection_->find(key);
    return entry && entry->kind == Kind::Float ? entry->floatValue : 0.0f;
}

std::string PreferenceStore::getString(std::string_view key) const {
    std::optional<Entry> entry = connection_->find(key);
    return entry && entry->kind == Kind::Text ? std::move(entry->textValue) : std::string();
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
    connection_->putNumber(key, Kind::Integer, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    connection_->putNumber(key, Kind::Float, bitCast<uint32_t>(value));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    connection_->putText(key, value);
}

int32_t PreferenceStore::addInt(std::string_view key, int32_t amount) {
    return connection_->add(key, amount);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return connection_->find(key).has_value();
}
void PreferenceStore::deleteKey(std::string_view key) {
    connection_->remove(key);
}
void PreferenceStore::deleteAll() {
    connection_->removeAll();
}
std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    return connection_->list();
}

} // namespace seaside
