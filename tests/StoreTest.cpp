// The store keeps what it is given across restarts and kills, and never destroys a file it cannot read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Log.h"
#include "engine/SaveFolder.h"
#include "engine/Store.h"
#include "tests/SmallFilesystem.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nf::Store;
using namespace std::string_literals;

using nf::test::SmallFilesystem;
using nf::test::TempFolder;

// A missing file reads as an empty string. The damaged-file test relies on this: where a case has
// no log beside the database, the log before and after the move both read as empty and compare
// equal.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on to open it.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Finds the databases that were moved aside. Their -wal and -shm companions carry the same prefix
// and are left out, so each moved store counts once. The order is whatever the directory gives, so
// callers with several files must sort.
std::vector<fs::path> movedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.db.corrupt-") && !companion) found.push_back(e.path());
    }
    return found;
}

// Runs fixed SQL on a file behind the store's back, as another program or a second game process would.
class RawDb {
public:
    // SQLite creates the file if it is missing, which lets the cases below build databases from
    // nothing. The result is not checked here; a failed open shows at the first run().
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // A failed ASSERT leaves this function and not the test that called it; the failure is still
    // recorded and the SQL printed.
    void run(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

// A save folder on a small file system of its own, which a case can turn read-only as a whole.
struct SaveOnSmallDisk {
    // The order of these members matters. The outer folder must exist before the disk is mounted
    // inside it, and since members are destroyed in reverse, the disk is unmounted before the
    // folder around it goes away.
    TempFolder outer;
    SmallFilesystem disk{outer.path() / "disk"};
    // Without the mount this is an ordinary folder at the same path, so cases that need no mount
    // run all the same.
    fs::path folder = outer.path() / "disk" / "save";
    // False, with a skip line, where the case needs the mount and this machine cannot make one.
    bool ready(bool needsMount, const char* label) {
        if (needsMount && !disk.mounted()) {
            std::cout << "[ SKIPPED ] " << label << ": " << disk.why() << "\n";
            return false;
        }
        // Made here, after the mount, so that the folder lies on the small disk and not hidden
        // beneath it.
        fs::create_directories(folder);
        return true;
    }
};

class StoreTest : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path file() const { return dir.path() / "prefs.db"; }
};

TEST_F(StoreTest, ValuesSurviveReopenWithTheirKinds) {
    // Each entry guards one way a value could change on its journey: the ends of the int range, an
    // empty string, bytes after a NUL that a C string would lose, text that looks like a number
    // and must stay text, a value far larger than a database page, and a key of the greatest
    // length allowed.
    const Store::Entries written = {
        {"zero", 0},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"minus one", -1},
        {"empty", ""s},
        {"unicode", "Zürich ✓ 数字"s},
        {"embedded nul", "a\0b"s},
        {"lines\tand tabs", "one\ntwo\tthree"s},
        {"digits as text", "42"s},
        {"big", std::string(100'000, 'x')},
        {std::string(Store::maxKeyBytes, 'k'), 7},
    };
    {
        Store store(dir.path());
        for (const auto& [key, value] : written) {
            if (const auto* number = std::get_if<std::int32_t>(&value))
                EXPECT_TRUE(store.setInt(key, *number));
            else
                EXPECT_TRUE(store.setString(key, std::get<std::string>(value)));
        }
        EXPECT_EQ(store.entries(), written);
    }
    // The first store was closed at the end of its block, so what is read here comes from the file
    // and not from its memory.
    Store reopened(dir.path());
    EXPECT_EQ(reopened.entries(), written);
    EXPECT_EQ(reopened.kindOf("digits as text"), Store::Kind::String);
    EXPECT_EQ(reopened.kindOf("max"), Store::Kind::Int);
    EXPECT_EQ(reopened.kindOf("absent"), std::nullopt);
    // The default differs from the stored value, so getting INT32_MIN shows that the entry was
    // found.
    EXPECT_EQ(reopened.getInt("min", 5), INT32_MIN);
    EXPECT_EQ(reopened.getString("embedded nul"), "a\0b"s);
    EXPECT_EQ(reopened.getInt("absent", 5), 5);
    EXPECT_EQ(reopened.getString("absent", "fallback"), "fallback");
}

TEST_F(StoreTest, OverwritesAndDeletionsSurviveReopen) {
    {
        Store store(dir.path());
        store.setInt("coins", 1);
        store.setInt("coins", 2);
        store.setString("name", "first");
        store.setString("name", "second");
        store.setString("level", "three");
        // The key changes its kind here. The new value must take the place of the text; the
        // comparison after reopening allows one entry for "level".
        store.setInt("level", 3);
        store.setInt("gone", 9);
        EXPECT_TRUE(store.deleteKey("gone"));
        // The return value tells whether there was anything to delete, so the second call gives
        // false.
        EXPECT_FALSE(store.deleteKey("gone"));
        EXPECT_FALSE(store.hasKey("gone"));
    }
    {
        Store store(dir.path());
        EXPECT_EQ(store.entries(), (Store::Entries{{"coins", 2}, {"level", 3}, {"name", "second"s}}));
        store.deleteAll();
        EXPECT_TRUE(store.entries().empty());
        // Written after the reset to show that the store still accepts writes and that the old
        // keys do not come back with them.
        store.setInt("after reset", 1);
    }
    EXPECT_EQ(Store(dir.path()).entries(), (Store::Entries{{"after reset", 1}}));
}

TEST_F(StoreTest, ReadingTheOtherKindGivesTheDefaultAndWarnsOncePerKey) {
    Store store(dir.path());
    store.setInt("coins", 5);
    store.setString("name", "Ada");
    nf::Log::Capture log;
    // The reads are repeated as a game loop would repeat them. Three rounds make six reads of the
    // wrong kind, yet there must be one warning for "coins" and one for "name"; reading an absent
    // key is no mistake and logs nothing.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store.getString("coins", "none"), "none");
        EXPECT_EQ(store.getInt("name", -1), -1);
        EXPECT_EQ(store.getInt("coins", -1), 5);
        EXPECT_EQ(store.getString("name"), "Ada");
        EXPECT_EQ(store.getInt("absent", 8), 8);
    }
    EXPECT_EQ(log.count("\"coins\""), 1);
    EXPECT_EQ(log.count("\"name\""), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(StoreTest, KeysAreCheckedBeforeAnythingIsStored) {
    struct Case {
        const char* label;
        std::string key;
        const char* problem;  // nullptr: the key is fine
    };
    // The limit counts bytes and includes its end: 1024 passes and 1025 is refused. The two NUL
    // cases are built as std::string literals, since a plain C string would end at the NUL and
    // hide it.
    const Case cases[] = {
        {"plain", "coins", nullptr},
        {"spaces and unicode", "high score ✓", nullptr},
        {"one byte", "k", nullptr},
        {"longest allowed", std::string(1024, 'a'), nullptr},
        {"empty", "", "empty"},
        {"one byte too long", std::string(1025, 'a'), "longer than 1024"},
        {"NUL inside", "a\0b"s, "NUL"},
        {"only NUL", "\0"s, "NUL"},
    };
    Store::Entries expected;
    {
        Store store(dir.path());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            const bool valid = c.problem == nullptr;
            const std::string_view problem = Store::keyProblem(c.key);
            if (valid) {
                EXPECT_EQ(problem, "");
            } else {
                EXPECT_NE(problem.find(c.problem), std::string_view::npos) << problem;
            }
            nf::Log::Capture log;
            EXPECT_EQ(store.setInt(c.key, 1), valid);
            EXPECT_EQ(store.setString(c.key, "one"), valid);
            EXPECT_EQ(store.hasKey(c.key), valid);
            // A bad key is logged twice, once by setInt and once by setString; hasKey answers
            // false without a line of its own.
            EXPECT_EQ(log.count(valid ? "refused" : c.problem), valid ? 0 : 2);
            // setString ran last, so a good key ends up holding the text and not the 1 written
            // just before.
            if (valid) expected[c.key] = "one"s;
        }
    }
    EXPECT_EQ(Store(dir.path()).entries(), expected);
}

TEST_F(StoreTest, ValuesOfNeitherKindAreSkippedWithAWarningAndTheRestLoads) {
    // This temporary store creates the table and closes again, so the raw SQL below has something
    // to insert into.
    Store(dir.path()).setInt("coins", 4);
    RawDb(file()).run(
        "INSERT INTO entries VALUES ('ratio', 0.5), ('huge', 4294967296), ('bytes', x'00ff'), ('name', 'Ada');");
    nf::Log::Capture log;
    Store store(dir.path());
    // 0.5 is no integer, 4294967296 is 2^32 and does not fit in 32 bits, and the third is a blob.
    // Each is skipped with its own warning, while the text added by the same statement loads.
    EXPECT_EQ(store.entries(), (Store::Entries{{"coins", 4}, {"name", "Ada"s}}));
    EXPECT_EQ(log.lines.size(), 3u);
    for (const char* key : {"\"ratio\"", "\"huge\"", "\"bytes\""}) EXPECT_EQ(log.count(key), 1) << key;
    // Odd values are no damage, so the file stays in its place.
    EXPECT_TRUE(movedAside(dir.path()).empty());
}

// Pages of the table's tree, by their place in the file: its root is page 2, being the first thing created.
class TreePages {
public:
    explicit TreePages(const fs::path& file) : file_(file), bytes_(readFile(file)) {
        // The header keeps the page size in two bytes, where 65536 does not fit and is written as
        // 1. This must be set before the checks below, because root() is computed from it.
        pageSize_ = u16(16) == 1 ? 65536 : u16(16);
        EXPECT_EQ(byteAt(root()), 2u) << "the root must be an interior page";
        // The tests redirect or spoil the first branch and need the second as its neighbour. A
        // table too small to fill more than one page would have no branches at all.
        EXPECT_GE(u16(root() + 3), 2u) << "the root must have at least two branches";
    }
    // The page number the root's n-th branch leads to, and where that number is kept.
    std::size_t branchAt(int n) const { return root() + u16(root() + 12 + 2 * n); }
    // A branch's cell starts with the child's page number in four bytes, highest byte first, read
    // here as two halves: 0x0000 and 0x0005 give page 5.
    std::uint32_t branch(int n) const { return u16(branchAt(n)) << 16 | u16(branchAt(n) + 2); }
    void setBranch(int n, std::uint32_t page) {
        // Writes the highest byte first: page 5 becomes 0, 0, 0, 5. The change stays in memory
        // until write().
        for (int i = 0; i < 4; ++i) bytes_[branchAt(n) + i] = char(page >> (24 - 8 * i));
    }
    // Pages are numbered from 1, so page 3 starts at 2 * pageSize_. The first byte of a tree page
    // tells its type, and 0x55 is none of the valid ones.
    void spoilPageType(std::uint32_t page) { bytes_[(page - 1) * pageSize_] = '\x55'; }
    void write() const { writeFile(file_, bytes_); }

private:
    // Goes through unsigned char, because a plain char may be signed and a byte such as 0xff would
    // then widen to a huge number.
    std::uint32_t byteAt(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::uint32_t u16(std::size_t at) const { return byteAt(at) << 8 | byteAt(at + 1); }
    // Page 2 begins one page size into the file.
    std::size_t root() const { return pageSize_; }
    fs::path file_;
    std::string bytes_;
    std::size_t pageSize_ = 0;
};

// Makes the root send lookups for its first keys to the page of the next ones: the file still answers
// reads and takes writes, but a key on the lost page reads as absent and a write of it lands twice.
void pointFirstBranchAtSecond(const fs::path& file) {
    // Afterwards both branches name the same page, and nothing leads to the page that the first
    // one used to name. Each page taken alone is still well formed, so the fault shows only when
    // the tree is checked as a whole.
    TreePages tree(file);
    tree.setBranch(0, tree.branch(1));
    tree.write();
}

// Keys "key N" with the values a damaged file of the table below held before it was damaged.
bool heldBefore(const std::string& key, const Store::Value& value) {
    // Accepts what the "key N" cases wrote: 200 times 'v' from the store, or 200 times '0', which
    // is what hex(zeroblob(100)) yields. "key 1" may not hold the zeros, since the log changed it
    // to the number 0; finding them would mean that the log was ignored.
    if (!key.starts_with("key ")) return false;
    const auto* text = std::get_if<std::string>(&value);
    if (key == "key 1") return text ? *text == std::string(200, 'v') : std::get<std::int32_t>(value) == 0;
    return text && (*text == std::string(200, 'v') || *text == std::string(200, '0'));
}

TEST_F(StoreTest, DamagedFilesAreMovedAsideByteForByteAndWhatCanBeReadGoesIntoAFreshFile) {
    struct Case {
        const char* label;
        void (*make)(const fs::path& file);  // leaves a bad prefs.db, perhaps with a log beside it
        bool partlyReadable;                  // some of its "key N" entries can still be read
    };
    const Case cases[] = {
        {"junk bytes", [](const fs::path& file) { writeFile(file, std::string(5000, '\x5a') + "not a database"); }, false},
        {"database header over junk",
         [](const fs::path& file) { writeFile(file, "SQLite format 3\0"s + std::string(8192, '\xff')); }, false},
        {"another program's database",
         [](const fs::path& file) {
             // A sound SQLite file, but without the store's table; being readable is not enough to
             // be accepted.
             RawDb(file).run("CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         },
         false},
        {"a layout from a later version",
         [](const fs::path& file) {
             // The table has a familiar name, but the version is 2 where the store's files carry
             // 1, so its contents must not be taken over.
             RawDb(file).run("CREATE TABLE entries (key TEXT PRIMARY KEY, value ANY); PRAGMA user_version = 2;");
         },
         false},
        {"a truncated store",
         [](const fs::path& file) {
             {
                 Store store(file.parent_path());
                 for (int i = 0; i < 2000; ++i) store.setString("key " + std::to_string(i), std::string(200, 'v'));
                 store.save();
             }
             // Cutting the file after the store has closed leaves a header that still describes
             // the full length.
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         false},  // the header promises pages the file lacks, so SQLite refuses every read
        {"a damaged store whose log still holds changes",
         [](const fs::path& file) {
             // Copying the files while their writer is still open leaves them as a crash would.
             const fs::path live = file.parent_path() / "live";
             fs::create_directory(live);
             // Stays open until both files are copied. Closing the last connection would fold the
             // log into the database and delete it, and there would be no log to copy.
             RawDb writer(live / "prefs.db");
             // Writes 2000 rows and moves them all into the database file with the checkpoint.
             // With automatic checkpoints off, the update of "key 1" that follows exists in the
             // log alone.
             writer.run(
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                 "PRAGMA user_version = 1;"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
                 " INSERT INTO entries SELECT 'key ' || i, hex(zeroblob(100)) FROM n;"
                 "PRAGMA wal_checkpoint(TRUNCATE); UPDATE entries SET value = 0 WHERE key = 'key 1';");
             fs::copy_file(live / "prefs.db", file);
             // The copy must be named after the new database, since SQLite finds a log by the
             // database's name with -wal added.
             fs::copy_file(live / "prefs.db-wal", fs::path(file.string() + "-wal"));
             // The change in the log touches the first pages; the damage is in the pages only the file holds.
             const auto size = fs::file_size(file);
             // Opened for reading as well as writing, because a stream opened for writing alone
             // would empty the file first.
             std::fstream damaged(file, std::ios::binary | std::ios::in | std::ios::out);
             damaged.seekp(std::streamoff(size / 2));
             damaged << std::string(size / 2, '\xff');
         },
         true},
        {"a tree that reaches one of its pages twice and another never",
         [](const fs::path& file) {
             {
                 Store store(file.parent_path());
                 // 300 values of 200 bytes are 60,000 bytes, enough to spread the table over many
                 // pages and give its root several branches.
                 for (int i = 0; i < 300; ++i) store.setString("key " + std::to_string(i), std::string(200, 'v'));
             }
             pointFirstBranchAtSecond(file);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const fs::path bad = folder.path() / "prefs.db";
        c.make(bad);
        // Read before any store opens the folder, since opening is what moves the files.
        const std::string original = readFile(bad), originalLog = readFile(bad.string() + "-wal");
        nf::Log::Capture log;
        Store::Entries salvaged;
        {
            Store store(folder.path());
            salvaged = store.entries();
            // Checked before the first write: the damage must be found by opening and not by a
            // later failure.
            EXPECT_EQ(movedAside(folder.path()).size(), 1u) << "found when the file is opened";
            store.setInt("fresh", 1);
            EXPECT_TRUE(store.written());
        }
        // Whatever is salvaged must have been in the file before the damage; an incomplete result
        // is allowed, an invented entry is not.
        for (const auto& [key, value] : salvaged) EXPECT_TRUE(heldBefore(key, value)) << key;
        if (c.partlyReadable)
            EXPECT_GT(salvaged.size(), 10u);
        else
            EXPECT_TRUE(salvaged.empty());
        const auto aside = movedAside(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original);
        // The log has to move along with its database. Left behind, it would lie beside the fresh
        // file under the name SQLite looks for.
        EXPECT_EQ(readFile(aside[0].string() + "-wal"), originalLog);
        EXPECT_EQ(log.count(aside[0].string()), 1);
        // One line tells the whole event, and the check above shows that it names the place the
        // file was moved to.
        EXPECT_EQ(log.lines.size(), 1u);
        salvaged["fresh"] = 1;
        // The fresh file must hold the salvaged entries as well as the new key, so the rescue
        // reached the disk and not just memory.
        EXPECT_EQ(Store(folder.path()).entries(), salvaged);
        EXPECT_TRUE(movedAside(folder.path()).size() == 1u) << "the fresh file must pass the check";
    }
}

TEST_F(StoreTest, AFileDamagedDuringTheSessionIsMovedAsideAndMemoryGoesIntoAFreshOne) {
    Store::Entries all;
    for (int i = 0; i < 300; ++i) all["key " + std::to_string(i)] = std::string(200, 'v');
    {
        Store store(dir.path());
        for (const auto& [key, value] : all) store.setString(key, std::get<std::string>(value));
    }
    // Opened while the file is still good, so all 300 entries are in memory before the damage is
    // done.
    Store store(dir.path());
    TreePages tree(file());
    tree.spoilPageType(tree.branch(0));
    tree.write();
    // Another connection's commit makes the store read its pages again, the damaged one included.
    RawDb(file()).run("PRAGMA user_version = 1");
    // Taken after the other connection's commit, because that commit may change the file too and
    // the moved copy has to match its final state.
    const std::string damaged = readFile(file());
    nf::Log::Capture log;
    // "key 0" sorts before all the other keys, so writing it goes down the first branch and meets
    // the spoiled page. The call still succeeds, as the store starts a fresh file from memory.
    EXPECT_TRUE(store.setInt("key 0", 5));
    EXPECT_TRUE(store.written());
    const auto aside = movedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damaged);
    EXPECT_EQ(log.count("damaged"), 1);
    // The other 299 entries were not written again by the test, so finding them on disk shows that
    // memory was saved as a whole.
    all["key 0"] = 5;
    EXPECT_EQ(Store(dir.path()).entries(), all);
}

TEST_F(StoreTest, EachCorruptionGetsItsOwnMovedAsideFileWithItsCompanions) {
    const std::vector<std::string> junk = {"first junk", "second junk", "third junk"};
    for (const std::string& bytes : junk) {
        // Each round overwrites the fresh file that the round before left behind. The 4096 filler
        // bytes are the same each time, and the text after them tells the copies apart.
        writeFile(file(), std::string(4096, '#') + bytes);
        writeFile(dir.path() / "prefs.db-wal", "wal of " + bytes);
        Store store(dir.path());
        EXPECT_TRUE(store.entries().empty());
    }
    const auto aside = movedAside(dir.path());
    // The three moves follow one another at once. If a name were used twice, a later copy would
    // replace an earlier one and fewer files would be left.
    ASSERT_EQ(aside.size(), junk.size());
    std::vector<std::string> contents, walContents;
    for (const auto& f : aside) {
        contents.push_back(readFile(f).substr(4096));
        walContents.push_back(readFile(fs::path(f.string() + "-wal")));
    }
    // Directory order says nothing about age, so both lists are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    std::sort(walContents.begin(), walContents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk", "third junk"}));
    EXPECT_EQ(walContents, (std::vector<std::string>{"wal of first junk", "wal of second junk", "wal of third junk"}));
}

TEST_F(StoreTest, AFileTheEnvironmentRefusesIsLeftAsItIsAndTheSessionPlaysFromMemory) {
    struct Case {
        const char* label;
        bool needsMount;  // else it needs to run unprivileged, since root ignores permissions
        bool readable;    // the stored values can still be read
        // Spoils the environment of a save folder holding a good prefs.db; returns what undoes it, if
        // anything can.
        std::function<std::function<void()>(const fs::path& folder, SmallFilesystem& disk)> spoil;
    };
    // Permission bits do not stop root, so the cases built on them would not fail as they should.
    const bool root = ::geteuid() == 0;
    // Declared outside the table because both the spoiling and the undoing lambda refer to it, and
    // the lock must last between the two.
    std::unique_ptr<RawDb> locker;
    const Case cases[] = {
        {"disk full", true, true,
         [](const fs::path&, SmallFilesystem& disk) {
             // With no space left the stored values can still be read, but a commit has nowhere to
             // go.
             disk.fill();
             return std::function<void()>([&disk] { disk.makeRoom(); });
         }},
        {"read-only filesystem", true, true,
         [](const fs::path&, SmallFilesystem& disk) {
             EXPECT_TRUE(disk.setReadOnly(true));
             return std::function<void()>([&disk] { EXPECT_TRUE(disk.setReadOnly(false)); });
         }},
        {"a directory where the log belongs", false, true,
         [](const fs::path& folder, SmallFilesystem&) {
             // A directory under the log's name keeps SQLite from creating the log there.
             fs::create_directory(folder / "prefs.db-wal");
             return std::function<void()>([folder] { fs::remove(folder / "prefs.db-wal"); });
         }},
        {"another process's lock", false, true,
         [&locker](const fs::path& folder, SmallFilesystem&) {
             locker = std::make_unique<RawDb>(folder / "prefs.db");
             locker->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM entries;");
             return std::function<void()>([&locker] {
                 // In exclusive locking mode the commit alone does not give up the lock; closing
                 // the connection does, so both steps are needed.
                 locker->run("COMMIT");
                 locker.reset();
             });
         }},
        {"a read-only file", false, true,
         [](const fs::path& folder, SmallFilesystem&) {
             fs::permissions(folder / "prefs.db", fs::perms::owner_read);
             return std::function<void()>([folder] {
                 fs::permissions(folder / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
             });
         }},
        {"a save folder without permission to read", false, false,
         [](const fs::path& folder, SmallFilesystem&) {
             fs::permissions(folder, fs::perms::none);
             // An empty function tells the loop that this case is not put right during the
             // session, so it skips the second save and restores the permissions itself.
             return std::function<void()>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Picks the cases by a word in their label: a new case that depends on permissions must
        // have "read" in its name to be skipped for root, and one that does not must avoid it.
        if (!c.needsMount && root && (std::string_view(c.label).find("read") != std::string_view::npos)) {
            std::cout << "[ SKIPPED ] " << c.label << ": root ignores file permissions\n";
            continue;
        }
        SaveOnSmallDisk save;
        if (!save.ready(c.needsMount, c.label)) continue;
        SmallFilesystem& disk = save.disk;
        const fs::path& folder = save.folder;
        {
            Store store(folder);
            store.setInt("coins", 1234);
            store.setString("name", "Ada");
        }
        // Read while the folder is still accessible, for the comparison at the end.
        const std::string original = readFile(folder / "prefs.db");
        const std::function<void()> undo = c.spoil(folder, disk);
        nf::Log::Capture log;
        {
            Store store(folder);
            EXPECT_EQ(store.entries(),
                      c.readable ? (Store::Entries{{"coins", 1234}, {"name", "Ada"s}}) : Store::Entries{});
            // True means that the value was accepted into memory; written() and save() tell
            // whether it reached the file.
            EXPECT_TRUE(store.setInt("coins", 99));
            EXPECT_EQ(store.getInt("coins"), 99);
            EXPECT_FALSE(store.written());
            EXPECT_FALSE(store.save());
            // Opening, writing and saving all met the same trouble, and one line covers them
            // together.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.count("left it as it is"), 1) << log.lines[0];
            if (undo) {
                undo();
                EXPECT_TRUE(store.save()) << "the file is tried again once it can be written";
                EXPECT_TRUE(store.written());
            }
        }
        // Without this the folder could be neither read by the checks below nor cleaned up
        // afterwards.
        if (!undo) fs::permissions(folder, fs::perms::owner_all);
        // A file that cannot be used right now is not a damaged one, so moving it aside would be
        // wrong.
        EXPECT_TRUE(movedAside(folder).empty());
        if (undo)
            EXPECT_EQ(Store(folder).entries(), (Store::Entries{{"coins", 99}, {"name", "Ada"s}}));
        else
            EXPECT_EQ(readFile(folder / "prefs.db"), original);
    }
}

TEST_F(StoreTest, AtExitTheFileIsTriedOnceMoreAndWhatItStillLacksIsNamedInOneLine) {
    struct Case {
        const char* label;
        bool needsMount;
        bool freedBeforeExit;  // the trouble ends before the session does
        const char* logged;    // the exit's line, or empty when none is written
    };
    const Case cases[] = {
        {"locked the whole session", false, false,
         "store: 2 changed key(s) of this session could not be saved to "},
        {"locked until just before the exit", false, true, ""},
        {"a read-only filesystem the whole session", true, false,
         "store: 2 changed key(s) of this session could not be saved to "},
        {"nothing changed in a locked session", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaveOnSmallDisk save;
        if (!save.ready(c.needsMount, c.label)) continue;
        SmallFilesystem& disk = save.disk;
        const fs::path& folder = save.folder;
        // Leaves a good file with coins at 1, the value that must still be there if the session
        // cannot save.
        Store(folder).setInt("coins", 1);
        std::unique_ptr<RawDb> locker;
        if (c.needsMount) {
            ASSERT_TRUE(disk.setReadOnly(true));
        } else {
            locker = std::make_unique<RawDb>(folder / "prefs.db");
            // Taken before the session opens its store, so the file is refused from the start.
            locker->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM entries;");
        }
        nf::Log::Capture log;
        {
            Store store(folder);
            // The label decides what the session does: the case named "nothing changed" makes no
            // writes and so has nothing to lose.
            if (std::string_view(c.label).find("nothing changed") == std::string_view::npos) {
                store.setInt("coins", 2);
                store.setString("name", "Ada");
            }
            if (c.freedBeforeExit) {
                locker->run("COMMIT");
                locker.reset();
            }
            // Opening the refused file may already have logged a line, so only lines added from
            // here on count as the exit's.
            const std::size_t before = log.lines.size();
            // The result tells whether the file could be written. It is false even for the session
            // that changed nothing, although that one logs no loss.
            EXPECT_EQ(store.saveAtExit(), c.freedBeforeExit);
            const std::vector<std::string> atExit(log.lines.begin() + std::ptrdiff_t(before), log.lines.end());
            if (*c.logged) {
                // "coins" and "name" are the two changed keys counted in the line, which also has
                // to name the file and the reason.
                ASSERT_EQ(atExit.size(), 1u);
                EXPECT_EQ(atExit[0].find(c.logged), 0u) << atExit[0];
                EXPECT_NE(atExit[0].find((folder / "prefs.db").string()), std::string::npos) << atExit[0];
                EXPECT_NE(atExit[0].find(c.needsMount ? "cannot be opened for writing" : "database is locked"),
                          std::string::npos)
                    << atExit[0];
            } else {
                EXPECT_EQ(log.count("could not be saved"), 0) << "nothing was lost";
            }
        }
        // Where the lock was given up before the exit, the pointer is already empty and there is
        // nothing to release.
        if (locker) {
            locker->run("COMMIT");
            locker.reset();
        }
        if (c.needsMount) {
            ASSERT_TRUE(disk.setReadOnly(false));
        }
        // Shows what reached the disk: 2 where the lock ended in time, otherwise the 1 from before
        // the session.
        EXPECT_EQ(Store(folder).getInt("coins"), c.freedBeforeExit ? 2 : 1);
    }
}

// A refused file is tried again by a write at most once every two seconds (each try costs a file open), so a
// write in the seconds after a failed try stays in memory even once the file could take it; save() tries at once.
TEST_F(StoreTest, ARefusedFileIsTriedAgainByAWriteAtMostEveryTwoSeconds) {
    { Store(dir.path()).setInt("coins", 1); }
    auto locker = std::make_unique<RawDb>(file());
    locker->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM entries;");
    nf::Log::Capture log;
    Store store(dir.path());
    // Opening the store was the first failed try, so the wait counts from there; 2.1 s leaves a
    // small margin over the two seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(store.setInt("coins", 2));  // past the first two seconds: tried, and refused again
    EXPECT_FALSE(store.written());
    locker->run("COMMIT");
    locker.reset();
    EXPECT_TRUE(store.setInt("coins", 3));
    EXPECT_FALSE(store.written()) << "tried less than two seconds ago";
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.written());
    // Memory held 3 when save() ran, so the file goes from 1 straight to 3 and the 2 that was held
    // up is not written on its own.
    EXPECT_EQ(Store(dir.path()).getInt("coins"), 3);
}

TEST_F(StoreTest, WithoutAUsableFolderTheStoreWorksInMemoryOnly) {
    const fs::path notAFolder = dir.path() / "plain file";
    writeFile(notAFolder, "I am not a folder");
    nf::Log::Capture log;
    // The path leads to an ordinary file, so no database can be made below it. The values still
    // work for the session, and the one log line covers both writes and the failed save.
    Store store(notAFolder);
    EXPECT_TRUE(store.setInt("coins", 3));
    EXPECT_TRUE(store.setString("name", "Ada"));
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_EQ(store.getString("name"), "Ada");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("left it as it is"));
    EXPECT_EQ(readFile(notAFolder), "I am not a folder");
}

TEST_F(StoreTest, WritesHeldUpByAnotherProcessCatchUpWithoutTouchingItsKeys) {
    Store store(dir.path());
    store.setInt("keep", 1);
    store.setInt("gone", 1);
    EXPECT_TRUE(store.written());
    {
        RawDb other(file());
        // Takes the write lock and holds an uncommitted row, so the store can write nothing until
        // the commit below.
        other.run("BEGIN IMMEDIATE; INSERT INTO entries VALUES ('theirs', 7);");
        nf::Log::Capture log;
        store.setInt("late", 5);
        EXPECT_TRUE(store.deleteKey("gone"));
        // Two changes are held up, but the failure is reported once.
        EXPECT_EQ(log.count("could not write"), 1);
        EXPECT_EQ(store.getInt("late"), 5);
        EXPECT_FALSE(store.written());
        other.run("COMMIT");
    }
    // Any later write takes the pending changes with it: the new "late" and the deletion of "gone"
    // reach the file along with this value.
    store.setInt("keep", 2);
    EXPECT_TRUE(store.written());
    // "theirs" survives because the store writes the keys it changed and does not replace the
    // whole table with its memory.
    EXPECT_EQ(Store(dir.path()).entries(), (Store::Entries{{"keep", 2}, {"late", 5}, {"theirs", 7}}));
    EXPECT_TRUE(store.save());
}

TEST_F(StoreTest, CommitsInPlayAskTheSystemForNothingThroughTheLogsFirstCheckpoint) {
    Store store(dir.path());
    // These commits are the warm-up; whatever has to be set up once is allocated here and not
    // counted.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.setInt("BestScore", i));
    // A commit a hit, as the best score goes up: past a thousand pages of log SQLite checkpoints it.
    std::size_t allocations = 0;
    for (int i = 20; i < 1600; ++i) {
        const std::size_t before = nf::bench::heapAllocations();
        ASSERT_TRUE(store.setInt("BestScore", i));
        // Added up one commit at a time, so the total covers 1580 commits, including the one that
        // sets off the checkpoint.
        allocations += nf::bench::heapAllocations() - before;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Store(dir.path()).getInt("BestScore", 0), 1599);
}

TEST_F(StoreTest, SetManyCommitsEveryKeyTogetherOrNone) {
    const std::pair<std::string_view, Store::Value> reward[] = {
        {"reward.moment", "2026-12-24T06:00:00Z"s}, {"coins", 150}, {"reward.count", 3}};
    Store store(dir.path());
    store.setInt("coins", 100);
    EXPECT_TRUE(store.setMany(reward));
    EXPECT_TRUE(store.written());
    const Store::Entries all = {{"reward.moment", "2026-12-24T06:00:00Z"s}, {"coins", 150}, {"reward.count", 3}};
    EXPECT_EQ(Store(dir.path()).entries(), all);

    {
        SCOPED_TRACE("an invalid key anywhere refuses the whole change");
        // The bad key stands second, behind a good one. That "coins" stays at 150 shows that all
        // keys are checked before the first is applied.
        const std::pair<std::string_view, Store::Value> withBadKey[] = {
            {"coins", 1}, {"", 2}, {"reward.count", 4}};
        nf::Log::Capture log;
        EXPECT_FALSE(store.setMany(withBadKey));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("empty"));
        EXPECT_EQ(store.entries(), all);
        EXPECT_EQ(Store(dir.path()).entries(), all);
    }
    {
        SCOPED_TRACE("a write refused midway leaves the file without any of the changes");
        // The trigger refuses the second of the three keys. By then "coins" has been written
        // within the transaction, so it must be rolled back for the file to stay as it was.
        RawDb(file()).run(
            "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'reward.count'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        const std::pair<std::string_view, Store::Value> next[] = {
            {"coins", 210}, {"reward.count", 4}, {"reward.moment", "2026-12-24T12:00:00Z"s}};
        nf::Log::Capture log;
        // The keys are valid, so the call succeeds and memory takes all three values, although the
        // file has none of them yet.
        EXPECT_TRUE(store.setMany(next));
        EXPECT_EQ(log.count("could not write 3 key(s)"), 1);
        EXPECT_FALSE(store.written());
        EXPECT_EQ(store.getInt("coins"), 210);
        EXPECT_EQ(Store(dir.path()).entries(), all);
    }
    RawDb(file()).run("DROP TRIGGER refuse");
    // A write of another key is enough to bring the three pending ones to the file, once nothing
    // refuses them.
    store.setInt("unrelated", 1);
    EXPECT_TRUE(store.written());
    EXPECT_EQ(Store(dir.path()).entries(), (Store::Entries{{"reward.moment", "2026-12-24T12:00:00Z"s},
                                                           {"coins", 210},
                                                           {"reward.count", 4},
                                                           {"unrelated", 1}}));
}

TEST_F(StoreTest, AWriteThatReturnedSurvivesSigkill) {
    constexpr int kills = 20;
    auto keyOf = [](int i) { return "killed." + std::to_string(i); };
    // Gives each round its own value on both sides of zero: round 0 writes -1000000 and round 19
    // writes 989851.
    auto valueOf = [](int i) { return std::int32_t(i * 104'729 - 1'000'000); };
    for (int i = 0; i < kills; ++i) {
        // The pipe lets the child report that its write has returned, so the parent does not kill
        // it too early.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Store store(dir.path());
            if (i % 2)
                store.setString(keyOf(i), std::to_string(valueOf(i)));
            else
                store.setInt(keyOf(i), valueOf(i));
            const char done = 1;
            // Leaves through _exit so that the child does not run the test program's own exit
            // handling.
            if (write(ready[1], &done, 1) != 1) _exit(1);
            // Waits here with the store still open, so its destructor does not run and cannot save
            // anything the write itself left undone.
            for (;;) pause();
        }
        // If the parent kept its copy of the writing end, the read below would wait forever for a
        // child that died early; with it closed, the read returns 0.
        close(ready[1]);
        char done = 0;
        const bool returned = read(ready[0], &done, 1) == 1;
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the next round does not open the store
        // while the killed process still holds it.
        waitpid(child, &status, 0);
        close(ready[0]);
        ASSERT_TRUE(returned) << "the child died before its write returned";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // All rounds share one folder, so each child also had to open what the killed one before it
    // left behind. Every one of the 20 values must be there.
    Store store(dir.path());
    ASSERT_EQ(store.entries().size(), std::size_t(kills));
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE(keyOf(i));
        if (i % 2)
            EXPECT_EQ(store.getString(keyOf(i)), std::to_string(valueOf(i)));
        else
            EXPECT_EQ(store.getInt(keyOf(i)), valueOf(i));
    }
}

// Sets XDG_DATA_HOME and HOME for one test and puts the old values back afterwards.
class Environment {
public:
    Environment() {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copies the text, since the pointer from getenv may no longer be valid once the
            // variable is set anew. An unset variable is kept apart from one that is set but
            // empty.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) set(name.c_str(), value);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    static void set(const char* name, const std::optional<std::string>& value) {
        // No value removes the variable and an empty string sets it to empty; the cases below need
        // both.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StoreTest, TheSaveFolderComesFromTheCommandLineThenXdgThenHome) {
    struct Case {
        const char* label;
        std::optional<std::string> explicitDir, xdg, home;
        std::string expected;  // relative to the test folder
    };
    const fs::path t = dir.path();
    // The folder from the command line is used exactly as given, while the others get a subfolder
    // of their own. A relative or empty XDG path counts as not set, and the search goes on to
    // HOME.
    const Case cases[] = {
        {"command line wins", (t / "given/deep").string(), (t / "xdg").string(), (t / "home").string(), "given/deep"},
        {"xdg data home", std::nullopt, (t / "xdg").string(), (t / "home").string(), "xdg/numberfall"},
        {"relative xdg is ignored", std::nullopt, "relative/xdg", (t / "home").string(),
         "home/.local/share/numberfall"},
        {"empty xdg is ignored", std::nullopt, "", (t / "home").string(), "home/.local/share/numberfall"},
        {"no xdg", std::nullopt, std::nullopt, (t / "home2").string(), "home2/.local/share/numberfall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so the old values are back before the next case sets its own.
        Environment env;
        Environment::set("XDG_DATA_HOME", c.xdg);
        Environment::set("HOME", c.home);
        // An empty path stands for no folder given on the command line.
        const fs::path folder = nf::SaveFolder::resolve(c.explicitDir.value_or(""));
        EXPECT_EQ(folder, t / c.expected);
        // resolve() also creates the folder, including missing parents such as "given" in
        // "given/deep".
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST_F(StoreTest, ASaveFolderThatCannotBeMadeIsReportedAndStillReturned) {
    writeFile(dir.path() / "file", "x");
    // Two ways to fail: the wanted path is itself a plain file, or one of its parents is.
    for (const fs::path& wanted : {dir.path() / "file", dir.path() / "file" / "below"}) {
        SCOPED_TRACE(wanted.string());
        nf::Log::Capture log;
        // The path comes back unchanged even so, and the caller can hand it to a store, which then
        // works from memory.
        EXPECT_EQ(nf::SaveFolder::resolve(wanted), wanted);
        EXPECT_EQ(log.count(wanted.string()), 1);
    }
}

}  // namespace
