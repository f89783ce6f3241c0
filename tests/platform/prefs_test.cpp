// Preference store: typed values by key, durability, damaged files moved aside, write faults kept
// inside the store.
#include "platform/core/log.h"
#include "platform/services/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using Kind = PreferenceStore::Kind;

// Returns the raw bytes, NULs included. A file that cannot be opened reads as an empty string, so
// comparing it with non-empty expected bytes fails.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The length comes from the view, so embedded NULs are written
// too.
void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes on each run, because the output of mt19937 is fixed
// by the C++ standard. A failure can therefore be repeated.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// Runs SQL on a file through a connection of its own, as another program would.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The message is copied before SQLite frees it, and the result is asserted only after the
    // close, so failing SQL does not leave the connection open.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Gives the first column of the first row as text, or an empty string when the statement does not
// compile or yields no row.
std::string queryText(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Finalizing ends the life of the column's text pointer, so the text has to be in result by
    // now.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id together keep tests that run at the same time in separate
        // folders.
        std::string name = std::string("seaside-prefs-") + test->test_suite_name() + "-" + test->name() +
                           "-" + std::to_string(getpid());
        // Parameterized test names contain slashes, which would turn the folder name into a nested
        // path.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / name;
        // A run that was killed may have left a folder under the same name, since process ids are
        // reused.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The name expected for the n-th file moved aside: for n = 1, prefs.db becomes
    // prefs.db.damaged-1. Side file suffixes such as -wal come after the number.
    fs::path moved(int n) const { return file_.string() + ".damaged-" + std::to_string(n); }

    fs::path dir_;
    fs::path file_;
};

// Comparing bit patterns tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on
// floats does.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Reads a key through all three getters, as (int, float bits, text).
struct Reading {
    int32_t intValue;
    uint32_t floatBits;
    std::string textValue;
    // The member-wise comparison is exact because the float is held as bits.
    bool operator==(const Reading&) const = default;
};

Reading read(const PreferenceStore& store, std::string_view key) {
    return {store.getInt(key), bits(store.getFloat(key)), store.getString(key)};
}

// GoogleTest prints a Reading through this operator when an EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << "{int " << r.intValue << ", float bits " << r.floatBits << ", text \"" << r.textValue
               << "\"}";
}

// A value of one kind, with what each getter must read for it.
struct Value {
    Kind kind;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string textValue{};

    // Calls the one setter that matches kind; the other value fields are ignored.
    void setIn(PreferenceStore& store, std::string_view key) const {
        switch (kind) {
        case Kind::Integer:
            store.setInt(key, intValue);
            break;
        case Kind::Float:
            store.setFloat(key, floatValue);
            break;
        case Kind::Text:
            store.setString(key, textValue);
            break;
        }
    }
    // Getters of the two other kinds must read zero or empty. For real(1.5f) this gives int 0, the
    // bits of 1.5 and empty text.
    Reading expected() const {
        return {kind == Kind::Integer ? intValue : 0, bits(kind == Kind::Float ? floatValue : 0.0f),
                kind == Kind::Text ? textValue : std::string()};
    }
};

Value integer(int32_t v) {
    return {Kind::Integer, v};
}
// Value is filled in field order, so the 0 stands in the integer's place before the float.
Value real(float v) {
    return {Kind::Float, 0, v};
}
Value text(std::string v) {
    return {Kind::Text, 0, 0, std::move(v)};
}

TEST_F(PrefsTest, EachKindReadsBackAndOtherKindsReadEmpty) {
    // The integer and float limits are here along with text that SQL could misread. The text with
    // a NUL is given its length of 3, as a plain literal would end after the "a".
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int.zero", integer(0)},
        {"int.negative", integer(-1)},
        {"int.min", integer(std::numeric_limits<int32_t>::min())},
        {"int.max", integer(std::numeric_limits<int32_t>::max())},
        {"float.plain", real(1.5f)},
        {"float.negative", real(-273.15f)},
        {"text.plain", text("Seaside")},
        {"text.empty", text("")},
        {"text.quotes", text("it's \"quoted\"; DROP TABLE prefs; --")},
        {"text.utf8", text("h\xc3\xa9llo \xe2\x98\x80")},
        {"text.nul", text(std::string("a\0b", 3))},
        {"text.long", text(std::string(200000, 'x'))},
    };
    LogCapture log;
    PreferenceStore store(file_);
    for (const auto& [key, value] : cases)
        value.setIn(store, key);

    // Reading starts only after all the writes, so a key that disturbed another one's value would
    // show up here.
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.hasKey(key));
        EXPECT_EQ(read(store, key), value.expected());
    }
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(read(store, "absent"), (Reading{0, bits(0.0f), ""}));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, EmptyKeyAndEmptyViewsAreOrdinaryValues) {
    PreferenceStore store(file_);
    // A default string_view has a null data pointer. It must still be stored as a Text entry under
    // the empty key, not as a missing key or value.
    store.setString(std::string_view(), std::string_view());
    EXPECT_TRUE(store.hasKey(""));
    EXPECT_EQ(store.getString(""), "");
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].kind, Kind::Text);
}

TEST_F(PrefsTest, SettingAnotherKindReplacesKindAndValue) {
    const Value values[] = {integer(7), real(2.5f), text("seven")};
    PreferenceStore store(file_);
    // Goes through all nine pairs, including a kind replaced by itself. The store is emptied
    // before each pair, so exactly one entry must remain after two writes to the same key.
    for (const Value& from : values) {
        for (const Value& to : values) {
            SCOPED_TRACE(testing::Message() << "from kind " << int(from.kind) << " to kind " << int(to.kind));
            store.deleteAll();
            from.setIn(store, "key");
            to.setIn(store, "key");
            EXPECT_EQ(read(store, "key"), to.expected());
            const std::vector<PreferenceStore::Entry> entries = store.entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].kind, to.kind);
        }
    }
}

TEST_F(PrefsTest, CreatesFoldersAndAWriteAheadStoreWithSchemaVersion) {
    const fs::path nested = dir_ / "a" / "b" / "prefs.db";
    LogCapture log;
    {
        // The folders a and b do not exist yet, so the store has to create them. The scope closes
        // it before other connections inspect the file.
        PreferenceStore store(nested);
        EXPECT_EQ(store.path(), nested);
        store.setInt("k", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    // Both settings are kept in the database file, so a separate connection can see them after the
    // store has closed.
    EXPECT_EQ(queryText(nested, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryText(nested, "PRAGMA user_version"), "1");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AStoreInMemoryTouchesNoFile) {
    const fs::path before = fs::current_path();
    // Working inside the test folder makes a file literally named ":memory:" show up in the
    // emptiness check below.
    fs::current_path(dir_);
    {
        PreferenceStore store(":memory:");
        store.setInt("k", 1);
        EXPECT_EQ(store.addInt("k", 1), 2);
    }
    // The old directory must be restored before TearDown deletes the folder that the process is
    // standing in.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    {
        PreferenceStore store(file_);
        store.setInt("score", 42);
        store.setFloat("volume", 0.75f);
        store.setString("name", "Mira");
        // Set and then deleted before closing, so that the reopened store shows whether deletions
        // last as well as values.
        store.setInt("gone", 1);
        store.deleteKey("gone");
    }
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(store.getInt("score"), 42);
    EXPECT_EQ(store.getFloat("volume"), 0.75f);
    EXPECT_EQ(store.getString("name"), "Mira");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AWriteIsCommittedWhenTheCallReturns) {
    PreferenceStore writer(file_);
    // A second open store sees committed data only, so it can read the level while the writer is
    // still open just when the write has been committed.
    PreferenceStore reader(file_);
    writer.setInt("level", 3);
    EXPECT_EQ(reader.getInt("level"), 3);
    writer.deleteAll();
    EXPECT_FALSE(reader.hasKey("level"));
}

TEST_F(PrefsTest, FloatsRoundTripBitExactly) {
    // Covers both zeros, subnormals, the limits, infinities and a NaN payload, values that a
    // conversion through decimal text could easily change.
    const float values[] = {
        0.1f,
        -0.0f,
        0.0f,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        3.4e38f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc01234u), // a NaN with a payload
        1.0f / 3.0f,
    };
    auto key = [](size_t i) { return "f" + std::to_string(i); };
    {
        PreferenceStore store(file_);
        for (size_t i = 0; i < std::size(values); ++i)
            store.setFloat(key(i), values[i]);
        // Checked once in the store that wrote the values and again after reopening, which
        // separates a fault in writing or reading from one in what stays on disk.
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(bits(store.getFloat(key(i))), bits(values[i])) << "written value " << i;
    }
    PreferenceStore store(file_);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(bits(store.getFloat(key(i))), bits(values[i])) << "reopened value " << i;
}

TEST_F(PrefsTest, HostileKeysAreJustKeys) {
    // The two keys with a NUL share the prefix "nul" and have explicit lengths. If keys were cut
    // at the NUL they would collide, and the first would read back the second's text.
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "''; --",
        "'; DROP TABLE prefs; --",
        "Robert'); DROP TABLE prefs;--",
        "key\"); DELETE FROM prefs; SELECT (\"",
        "%",
        "_",
        "?1",
        ":key",
        "a b\tc\nd",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "\xc3\xa9t\xc3\xa9",
        std::string(10000, 'k'),
    };
    {
        PreferenceStore store(file_);
        store.setInt("plain", 1);
        for (const std::string& key : keys)
            store.setString(key, key);
        for (const std::string& key : keys)
            EXPECT_EQ(store.getString(key), key);
        // Deleting by a key that looks like SQL must remove that entry alone, leaving the table
        // and the other keys as they were.
        store.deleteKey("'; DROP TABLE prefs; --");
    }
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(store.getInt("plain"), 1);
    EXPECT_FALSE(store.hasKey("'; DROP TABLE prefs; --"));
    for (const std::string& key : keys) {
        if (key != "'; DROP TABLE prefs; --") {
            EXPECT_EQ(store.getString(key), key);
        }
    }
    // The 15 listed keys and "plain" make 16 entries, and the one deletion brings them back to 15.
    EXPECT_EQ(store.entries().size(), keys.size());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AddIntSumsIntegersAndStartsOtherKindsFromZero) {
    struct Case {
        const char* name;
        std::optional<Value> stored;
        int32_t amount;
        int32_t sum;
    };
    // Overflow wraps: 2147483647 plus 1 gives -2147483648. A stored float or text counts as zero,
    // so text "7" plus 1 gives 1, not 8.
    const Case cases[] = {
        {"absent key", std::nullopt, 1, 1},
        {"integer", integer(41), 1, 42},
        {"negative amount", integer(5), -7, -2},
        {"wraps past the largest", integer(std::numeric_limits<int32_t>::max()), 1,
         std::numeric_limits<int32_t>::min()},
        {"float", real(2.5f), 1, 1},
        {"text", text("7"), 1, 1},
    };
    PreferenceStore store(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        // Without a stored value the key stays absent after deleteAll, which is the first case.
        if (c.stored) c.stored->setIn(store, "k");
        EXPECT_EQ(store.addInt("k", c.amount), c.sum);
        // The key must end up as an integer whatever it held before, so the float and text getters
        // read empty afterwards.
        EXPECT_EQ(read(store, "k"), integer(c.sum).expected());
    }
}

TEST_F(PrefsTest, EntriesAreCompleteAndSortedByKeyBytes) {
    PreferenceStore store(file_);
    store.setString("z", "last ascii");
    store.setFloat("ab", 0.5f);
    store.setInt("a", 1);
    store.setInt("B", 2);
    store.setString("\xc3\xa9", "accented");
    store.setInt("a", 3); // replaced, still one entry

    const std::vector<PreferenceStore::Entry> entries = store.entries();
    // Keys sort by unsigned bytes: "B" is 0x42, "a" 0x61, "z" 0x7a and the accented letter starts
    // with 0xc3. Signed bytes would put the accented key first, and ignoring case would put "B"
    // after "ab".
    const std::vector<std::pair<std::string, Value>> expected = {
        {"B", integer(2)},
        {"a", integer(3)},
        {"ab", real(0.5f)},
        {"z", text("last ascii")},
        {"\xc3\xa9", text("accented")},
    };
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        const Value& value = expected[i].second;
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].kind, value.kind);
        EXPECT_EQ((Reading{entries[i].intValue, bits(entries[i].floatValue), entries[i].textValue}),
                  value.expected());
    }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    LogCapture log;
    {
        PreferenceStore store(file_);
        store.setInt("a", 1);
        store.setFloat("b", 2.0f);
        store.setString("c", "3");
        store.deleteKey("b");
        // Deleting an absent key is no error; the log count at the end of the test covers this
        // call too.
        store.deleteKey("never there");
        EXPECT_TRUE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_TRUE(store.hasKey("c"));
    }
    {
        PreferenceStore store(file_);
        // Only "a" and "c" are left from the first scope, so the deletion of "b" has lasted.
        ASSERT_EQ(store.entries().size(), 2u);
        store.deleteAll();
        EXPECT_TRUE(store.entries().empty());
        EXPECT_FALSE(store.hasKey("a"));
    }
    PreferenceStore store(file_);
    EXPECT_TRUE(store.entries().empty());
    store.setInt("after", 5);
    EXPECT_EQ(store.getInt("after"), 5);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Leaves a damaged store file at `file`.
struct Damage {
    const char* name;
    // Runs while the store's folder is empty, and must close any connection it opens so the file's
    // bytes are final when it returns.
    std::function<void(const fs::path& file)> make;
};

// Some cases are not readable databases, while others are valid SQLite files that the store must
// still refuse. A zero-byte file counts as damaged as well, although SQLite itself would open it
// as an empty database.
const Damage kDamages[] = {
    {"empty file", [](const fs::path& f) { writeFile(f, ""); }},
    {"random bytes", [](const fs::path& f) { writeFile(f, randomBytes(8192, 7)); }},
    {"text file", [](const fs::path& f) { writeFile(f, "volume=0.5\nname=Mira\n"); }},
    {"truncated store",
     [](const fs::path& f) {
         {
             // Closing the store first brings the write-ahead log into the main file. The values
             // alone take 400,000 bytes, so halving the file cuts away pages in use.
             PreferenceStore store(f);
             for (int i = 0; i < 2000; ++i)
                 store.setString("key" + std::to_string(i), std::string(200, 'v'));
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"header of a store over random pages",
     [](const fs::path& f) {
         { PreferenceStore store(f); }
         // An SQLite header is 100 bytes, so the file still announces itself as a database. With
         // 16284 random bytes it comes to 16384, four pages of 4096.
         writeFile(f, readFile(f).substr(0, 100) + randomBytes(16284, 11));
     }},
    {"another program's database",
     [](const fs::path& f) { runSql(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"newer schema version", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 2"); }},
    {"prefs table of another shape",
     [](const fs::path& f) {
         // The version is the one a real store carries, so only the columns of the table can give
         // this file away.
         runSql(f, "CREATE TABLE prefs (key TEXT, value TEXT); PRAGMA user_version = 1");
     }},
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // An empty folder for each case keeps the first numbered name free, so moved(1) is right
        // every time.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage.make(file_);
        // Taken before the store opens the file, to prove later that moving it changed no byte.
        const std::string damagedBytes = readFile(file_);
        {
            LogCapture log;
            PreferenceStore store(file_);
            // The whole recovery logs a single error, which names both the damaged file and the
            // place it was moved to.
            ASSERT_EQ(log.count(LogLevel::Error), 1);
            EXPECT_TRUE(log.contains(LogLevel::Error, file_.string()));
            EXPECT_TRUE(log.contains(LogLevel::Error, moved(1).string()));
            EXPECT_TRUE(store.entries().empty());
            store.setInt("fresh", 1);
            EXPECT_EQ(store.getInt("fresh"), 1);
        }
        EXPECT_EQ(readFile(moved(1)), damagedBytes);
        LogCapture log;
        PreferenceStore reopened(file_);
        // Finding the value again without an error shows that the fresh store was made on disk at
        // the original path, not in memory.
        EXPECT_EQ(reopened.getInt("fresh"), 1);
        EXPECT_EQ(log.count(LogLevel::Error), 0);
    }
}

TEST_F(PrefsTest, SideFilesMoveWithTheDamagedFile) {
    writeFile(file_, "not a store");
    // SQLite finds its log and shared memory by these suffixes. Left behind, they would sit beside
    // the new prefs.db although they belong to the old one.
    writeFile(file_.string() + "-wal", "old log");
    writeFile(file_.string() + "-shm", "old shared memory");
    { PreferenceStore store(file_); }
    EXPECT_EQ(readFile(moved(1)), "not a store");
    EXPECT_EQ(readFile(moved(1).string() + "-wal"), "old log");
    EXPECT_EQ(readFile(moved(1).string() + "-shm"), "old shared memory");
}

TEST_F(PrefsTest, WriteAheadLogOfADamagedStoreIsMovedUntouched) {
    // Another program leaves its changes in the write-ahead log, as after a crash.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the main file and deletes it. This
    // setting prevents that, so the log stays on disk.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t (x); PRAGMA user_version = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string mainBytes = readFile(file_);
    const std::string logBytes = readFile(file_.string() + "-wal");
    // With an empty log the comparison at the end would prove nothing.
    ASSERT_FALSE(logBytes.empty());

    LogCapture log;
    { PreferenceStore store(file_); }
    // The version was set in the log, not yet in the main file, so the store has to read through
    // the log to learn it. Even so, both files must arrive byte for byte as they were.
    EXPECT_TRUE(log.contains(LogLevel::Error, "schema version 2"));
    EXPECT_EQ(readFile(moved(1)), mainBytes);
    EXPECT_EQ(readFile(moved(1).string() + "-wal"), logBytes);
}

// The name takes 250 + 3 = 253 bytes, which fits the usual limit of 255. Adding ".damaged-1" makes
// 263, so the rename has to fail.
TEST_F(PrefsTest, DamagedFileThatCannotMoveStaysAndTheRunGoesOnInMemory) {
    // No room in the name for the ".damaged-N" suffix.
    const fs::path file = dir_ / (std::string(250, 'p') + ".db");
    writeFile(file, "not a store");
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        // The store must stay usable after the failed move, while the file on disk keeps its
        // bytes.
        store.setInt("k", 4);
        EXPECT_EQ(store.getInt("k"), 4);
    }
    EXPECT_EQ(readFile(file), "not a store");
}

TEST_F(PrefsTest, LaterDamageNeverOverwritesAnEarlierMovedFile) {
    writeFile(file_, "first damage");
    { PreferenceStore store(file_); }
    writeFile(file_, "second damage");
    // Number 1 is taken by the first damage, and number 2 has only a side file. That is enough to
    // rule it out, since moving a log there could overwrite this one, so the second damage goes to
    // number 3.
    writeFile(moved(2).string() + "-wal", "someone else's file");
    LogCapture log;
    { PreferenceStore store(file_); }
    EXPECT_EQ(readFile(moved(1)), "first damage");
    EXPECT_EQ(readFile(moved(2).string() + "-wal"), "someone else's file");
    EXPECT_EQ(readFile(moved(3)), "second damage");
    EXPECT_TRUE(log.contains(LogLevel::Error, moved(3).string()));
}

TEST_F(PrefsTest, UnreachableFileFallsBackToMemory) {
    writeFile(dir_ / "plain-file", "x");
    fs::create_directories(dir_ / "a-folder");
    // In the first path a regular file stands where a folder is needed; the second path is itself
    // a folder. Neither can be opened as a database.
    const fs::path unreachable[] = {dir_ / "plain-file" / "prefs.db", dir_ / "a-folder"};
    for (const fs::path& file : unreachable) {
        SCOPED_TRACE(file.string());
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        store.setString("name", "Mira");
        EXPECT_EQ(store.getString("name"), "Mira");
    }
    EXPECT_EQ(readFile(dir_ / "plain-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
    // A folder at the store's path is not treated as a damaged file, so it is left in place rather
    // than moved aside.
    EXPECT_FALSE(fs::exists(dir_ / "a-folder.damaged-1"));
}

TEST_F(PrefsTest, FailedWritesAreLoggedAndKeepTheOldValue) {
    // Each write runs against "kept" holding 1. addInt still returns the sum it worked out, 1 + 2
    // = 3, although the stored value stays 1.
    const std::pair<const char*, std::function<void(PreferenceStore&)>> writes[] = {
        {"setInt", [](PreferenceStore& s) { s.setInt("kept", 2); }},
        {"setFloat", [](PreferenceStore& s) { s.setFloat("kept", 2.0f); }},
        {"setString", [](PreferenceStore& s) { s.setString("kept", "2"); }},
        {"setInt on a new key", [](PreferenceStore& s) { s.setInt("new", 2); }},
        {"deleteKey", [](PreferenceStore& s) { s.deleteKey("kept"); }},
        {"deleteAll", [](PreferenceStore& s) { s.deleteAll(); }},
        {"addInt", [](PreferenceStore& s) { EXPECT_EQ(s.addInt("kept", 2), 3); }},
    };
    PreferenceStore store(file_);
    // Written before the triggers exist. The row is also needed later, because a delete trigger
    // fires per row and deleting from an empty table would succeed.
    store.setInt("kept", 1);
    // Another program makes every change fail.
    runSql(file_,
           "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
           "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
           "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_NO_THROW(write(store));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(LogLevel::Error, "refused"));
        // Every write must leave 1 behind, which also gives the next one the same starting point.
        EXPECT_EQ(store.getInt("kept"), 1);
        EXPECT_FALSE(store.hasKey("new"));
    }
}

// Copies of the game sharing one store: each process adds through its own connection, all starting
// at once on a store none of them has made yet.
TEST_F(PrefsTest, AddsFromManyProcessesAreNeverLost) {
    constexpr int kProcesses = 10;
    constexpr int kAdds = 100;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // The parent has no store open at this point. An SQLite connection must not be carried
        // across a fork, so each child opens its own.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            LogCapture log;
            {
                // The scope closes the store before the log is counted, so errors from closing
                // count too. The _exit below would not run the destructor.
                PreferenceStore store(file_);
                for (int i = 0; i < kAdds; ++i) store.addInt("plays", 1);
            }
            // Leaves without returning into GoogleTest, where TearDown would delete the folder
            // that the other processes are still using. The exit status tells the parent whether
            // errors were logged.
            _exit(log.count(LogLevel::Error) == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit status, so WIFEXITED is checked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process logged an error";
    }
    LogCapture log;
    PreferenceStore store(file_);
    // Ten processes with 100 adds each must give exactly 1000; reading and writing in separate
    // steps would let two processes store the same sum.
    EXPECT_EQ(store.getInt("plays"), kProcesses * kAdds);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // No process may take a store that another is still creating for a damaged one.
    EXPECT_FALSE(fs::exists(moved(1)));
    // The database and its -wal and -shm files may be here, but nothing under another name, such
    // as a temporary file.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
        EXPECT_TRUE(entry.path().filename().string().starts_with("prefs.db")) << entry.path() << " left behind";
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may no longer be valid once the
        // variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable was unset, so it is removed again instead of being set to
    // an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDefaultPath, HonoursDataHomeElseHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // Only an absolute data home is used. Unset, empty and relative values fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/home", "/data/home/seaside/prefs.db"},
        {nullptr, "/home/mira/.local/share/seaside/prefs.db"},
        {"", "/home/mira/.local/share/seaside/prefs.db"},
        {"relative/data", "/home/mira/.local/share/seaside/prefs.db"},
    };
    ScopedEnv home("HOME", "/home/mira");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        // Restored at the end of each round, while HOME stays replaced for the whole loop.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(PreferenceStore::defaultPath(), fs::path(c.expected));
    }
}

} // namespace
} // namespace seaside
