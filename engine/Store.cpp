// The key-value store's memory side, its SQLite file, and what happens when that file is bad.
//
// Design note.
// File: prefs.db in the save folder, one table
//     entries(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, WITHOUT ROWID
// where the SQLite type of `value` is the entry's kind (INTEGER = int, TEXT = string); user_version 1 marks
// the layout. A STRICT table keeps each value exactly as bound, so the kind cannot drift.
// Durability tiers:
//   - every set/delete is its own committed transaction in WAL mode with synchronous=NORMAL: once the call
//     returns, the change is in the operating system's hands and survives a crash or SIGKILL of the game;
//   - save() runs a FULL checkpoint (which syncs the log and the database file) and syncs the folder, so
//     everything survives power loss too.
// A write the disk refuses (or another process's lock delays) is logged once; memory keeps the value and the
// key is remembered, and the next write or save() commits every remembered key in one transaction, as
// upserts and deletions of those keys only.
// A file that cannot be opened or read (not a database, corrupt, unknown layout, not writable) is never
// overwritten: it is renamed with its -wal/-shm companions to prefs.db.corrupt-<UTC time>[-N], picking a
// name that no earlier moved-aside file holds, and the store starts empty on a fresh file. When even that is
// impossible, or another process holds the file locked, the store runs in memory only for this session.
#include "engine/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/Log.h"

namespace nf {
namespace {

constexpr const char* fileName = "prefs.db";
constexpr const char* schemaVersion = "1";
// Opening happens before play, so it may wait for another process's lock; later writes wait only lockWait.
constexpr int openWaitMs = 1000;

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Runs a fixed statement (no parameters) and keeps the first column of its first row.
int runFixed(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && first) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            first->assign(text ? text : "");
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string inQuotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path withSuffix(std::filesystem::path file, std::string_view suffix) {
    file += suffix;
    return file;
}

constexpr const char* companions[] = {"-wal", "-shm"};

bool present(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

bool nameTaken(const std::filesystem::path& candidate) {
    if (present(candidate)) return true;
    for (const char* c : companions)
        if (present(withSuffix(candidate, c))) return true;
    return false;
}

// Renames a bad file and its companions out of the way, never onto an earlier moved-aside file.
// Logs one line either way; true when the original name is free for a fresh file.
bool moveAside(const std::filesystem::path& file, const std::string& reason) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    std::filesystem::path aside = base;
    for (int n = 2; nameTaken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    for (const char* c : companions) {
        if (ec) break;
        if (present(withSuffix(file, c))) std::filesystem::rename(withSuffix(file, c), withSuffix(aside, c), ec);
    }
    if (ec) {
        Log::error("store: " + file.string() + " cannot be read (" + reason + ") and moving it to " +
                   aside.string() + " failed (" + ec.message() + "); progress will not be kept this session");
        return false;
    }
    Log::warn("store: " + file.string() + " cannot be read (" + reason + "); moved it to " + aside.string() +
              " and starting from defaults");
    return true;
}

}  // namespace

// The SQLite side: one connection and the write statements, prepared once.
struct Store::Db {
    struct Failure {
        std::string why;
        bool inUse;
    };

    sqlite3* handle = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::filesystem::path folder;

    ~Db() {
        sqlite3_finalize(put);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(handle);
    }

    Failure failure(int rc) const {
        return {handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc), isBusy(rc)};
    }

    std::optional<Failure> open(const std::filesystem::path& dir, Entries& into) {
        std::optional<Failure> bad = tryOpen(dir, into);
        // Closing would otherwise fold the log into the file and delete it, changing what gets moved aside.
        if (bad && handle) sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return bad;
    }

    std::optional<Failure> tryOpen(const std::filesystem::path& dir, Entries& into) {
        folder = dir;
        int rc = sqlite3_open_v2((dir / fileName).c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return failure(rc);
        sqlite3_busy_timeout(handle, openWaitMs);
        if (sqlite3_db_readonly(handle, "main") == 1) return Failure{"it cannot be opened for writing", false};

        // Look before changing anything, so that a file of some other program keeps its bytes when moved aside.
        std::string objects, version;
        if ((rc = runFixed(handle, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) return failure(rc);
        if ((rc = runFixed(handle, "PRAGMA user_version", &version)) != SQLITE_OK) return failure(rc);
        const bool fresh = objects == "0";
        if (!fresh && version != schemaVersion) return Failure{"unknown layout version " + version, false};
        if (!fresh)
            if (auto bad = load(into)) return bad;

        std::string mode;
        if ((rc = runFixed(handle, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(rc);
        if (mode != "wal") return Failure{"it cannot be switched to write-ahead logging", false};
        if ((rc = runFixed(handle, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(rc);
        // IF NOT EXISTS: another process may have created the table since we looked.
        if (fresh && (rc = sqlite3_exec(handle,
                                        "BEGIN IMMEDIATE;"
                                        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL,"
                                        " value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                                        "PRAGMA user_version = 1;"
                                        "COMMIT;",
                                        nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failure(rc);

        const char* sqlPut =
            "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
        if ((rc = sqlite3_prepare_v3(handle, sqlPut, -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v3(handle, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                     &remove, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v3(handle, "DELETE FROM entries", -1, SQLITE_PREPARE_PERSISTENT, &removeAll,
                                     nullptr)) != SQLITE_OK)
            return failure(rc);
        return std::nullopt;
    }

    std::optional<Failure> load(Entries& into) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM entries", -1, &st, nullptr);
        Entries loaded;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
                const int type = sqlite3_column_type(st, 1);
                const sqlite3_int64 number = sqlite3_column_int64(st, 1);
                if (type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
                    loaded.emplace(std::move(key), std::int32_t(number));
                } else if (type == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    loaded.emplace(std::move(key), std::string(text, sqlite3_column_bytes(st, 1)));
                } else {
                    Log::warn("store: ignoring key " + inQuotes(key) + " in " + (folder / fileName).string() +
                              ": its value is neither a 32-bit integer nor a string");
                }
            }
        }
        const std::optional<Failure> bad = rc == SQLITE_DONE ? std::nullopt : std::optional(failure(rc));
        sqlite3_finalize(st);
        if (!bad) into.swap(loaded);
        return bad;
    }

    bool finish(sqlite3_stmt* st, std::string& why) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(handle);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    bool writeEntry(const std::string& key, const Value& value, std::string& why) {
        sqlite3_bind_text64(put, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(put, 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text64(put, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        return finish(put, why);
    }

    bool deleteEntry(std::string_view key, std::string& why) {
        sqlite3_bind_text64(remove, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return finish(remove, why);
    }

    bool deleteEverything(std::string& why) { return finish(removeAll, why); }

    // One transaction: everything, or nothing when any statement fails.
    bool commit(const Entries& entries, const std::set<std::string, std::less<>>& keys, bool clearFirst,
                std::string& why) {
        if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(handle);
            return false;
        }
        bool ok = !clearFirst || deleteEverything(why);
        for (auto key = keys.begin(); ok && key != keys.end(); ++key) {
            const auto it = entries.find(*key);
            ok = it != entries.end() ? writeEntry(it->first, it->second, why) : deleteEntry(*key, why);
        }
        if (ok && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(handle);
            ok = false;
        }
        if (!ok) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

    bool makeDurable(std::string& why) {
        int logFrames = 0, copiedFrames = 0;
        if (sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copiedFrames) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(handle);
            return false;
        }
        if (copiedFrames != logFrames) {
            why = "another connection kept the log from being copied in full";
            return false;
        }
        // The file's own name must survive power loss too, not only its contents.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && ::fsync(dir) == 0;
        if (!synced) why = std::string("syncing the save folder failed: ") + std::strerror(errno);
        if (dir >= 0) ::close(dir);
        return synced;
    }
};

Store::Store(const std::filesystem::path& folder, std::chrono::milliseconds lockWait) : lockWait_(lockWait) {
    const std::filesystem::path file = folder / fileName;
    auto db = std::make_unique<Db>();
    std::optional<Db::Failure> bad = db->open(folder, entries_);
    if (!bad) {
        sqlite3_busy_timeout(db->handle, int(lockWait_.count()));
        db_ = std::move(db);
        return;
    }
    db.reset();
    entries_.clear();
    if (bad->inUse) {
        Log::error("store: " + file.string() + " is in use by another process (" + bad->why +
                   "); progress will not be kept this session");
        return;
    }
    if (!present(file)) {
        Log::error("store: cannot create " + file.string() + " (" + bad->why +
                   "); progress will not be kept this session");
        return;
    }
    if (!moveAside(file, bad->why)) return;
    db = std::make_unique<Db>();
    if ((bad = db->open(folder, entries_))) {
        Log::error("store: cannot create a fresh " + file.string() + " (" + bad->why +
                   "); progress will not be kept this session");
        return;
    }
    sqlite3_busy_timeout(db->handle, int(lockWait_.count()));
    db_ = std::move(db);
}

Store::~Store() = default;

std::string_view Store::keyProblem(std::string_view key) {
    if (key.empty()) return "key is empty";
    if (key.size() > maxKeyBytes) return "key is longer than 1024 bytes";
    if (key.find('\0') != std::string_view::npos) return "key holds a NUL byte";
    return {};
}

bool Store::acceptKey(std::string_view key) const {
    const std::string_view problem = keyProblem(key);
    if (problem.empty()) return true;
    Log::warn("store: write refused: " + std::string(problem));
    return false;
}

bool Store::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::optional<Store::Kind> Store::kindOf(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return std::holds_alternative<std::int32_t>(it->second) ? Kind::Int : Kind::String;
}

void Store::warnKind(std::string_view key, std::string_view wanted) const {
    // Game code reads the same keys every frame; one line per key says enough.
    if (warnedKeys_.contains(key)) return;
    warnedKeys_.emplace(key);
    Log::warn("store: key " + inQuotes(key) + " is not " + std::string(wanted) + "; using the default");
}

std::int32_t Store::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
    warnKind(key, "an int");
    return fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    warnKind(key, "a string");
    return std::string(fallback);
}

bool Store::put(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::move(value)).first;
    } else {
        // Game code often stores a value it already holds; that needs no transaction.
        if (it->second == value) return false;
        it->second = std::move(value);
    }
    unsaved_.insert(it->first);
    return true;
}

bool Store::setInt(std::string_view key, std::int32_t value) {
    if (!acceptKey(key)) return false;
    if (put(key, value)) writeUnsaved();
    return true;
}

bool Store::setString(std::string_view key, std::string_view value) {
    if (!acceptKey(key)) return false;
    if (put(key, std::string(value))) writeUnsaved();
    return true;
}

bool Store::setMany(std::span<const std::pair<std::string_view, Value>> changes) {
    for (const auto& [key, value] : changes)
        if (!acceptKey(key)) return false;
    bool changed = false;
    for (const auto& [key, value] : changes) changed = put(key, value) || changed;
    if (changed) writeUnsaved();
    return true;
}

bool Store::deleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    unsaved_.insert(it->first);
    entries_.erase(it);
    writeUnsaved();
    return true;
}

void Store::deleteAll() {
    entries_.clear();
    unsaved_.clear();
    unsavedDeleteAll_ = true;
    writeUnsaved();
}

bool Store::writeUnsaved() {
    if (!db_) return false;
    std::string why;
    if (!db_->commit(entries_, unsaved_, unsavedDeleteAll_, why)) {
        if (!reportedBehind_)
            Log::error("store: could not write " + std::to_string(unsaved_.size()) + " key(s) to prefs.db (" + why +
                       "); keeping them in memory and writing them again later");
        reportedBehind_ = true;
        return false;
    }
    if (reportedBehind_) Log::info("store: prefs.db caught up with the changes it had missed");
    reportedBehind_ = false;
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    return true;
}

bool Store::save() {
    if (!db_) return false;
    if (!written() && !writeUnsaved()) return false;
    std::string why;
    if (!db_->makeDurable(why)) {
        Log::error("store: could not make prefs.db durable (" + why + ")");
        return false;
    }
    return true;
}

}  // namespace nf
