// Layout: one table
//     entries(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT, WITHOUT ROWID
// where the SQLite type of `value` is the entry's kind (INTEGER = int, TEXT = string); user_version 1 marks
// the layout. A STRICT table keeps each value exactly as bound, so the kind cannot drift.
// Every commit is a transaction in WAL mode with synchronous=NORMAL: once it returns, the change is in the
// operating system's hands and survives a crash or SIGKILL of the game.
#include "engine/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/Log.h"
#include "engine/SqliteMemory.h"

namespace nf {
namespace {

constexpr const char* schemaVersion = "1";

StoreFile::Trouble troubleOf(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? StoreFile::Trouble::Damaged
                                                                 : StoreFile::Trouble::Environment;
}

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

// A file: URI for a path, so that no character of the folder's name can add URI parameters.
std::string fileUri(const std::filesystem::path& file, bool immutable) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    if (immutable) uri += "?immutable=1";
    return uri;
}

}  // namespace

StoreFile::~StoreFile() {
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_finalize(put_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(removeAll_);
    sqlite3_close_v2(handle_);
}

StoreFile::Outcome StoreFile::failure(int rc) const {
    return {troubleOf(rc), handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc)};
}

std::unique_ptr<StoreFile> StoreFile::open(const std::filesystem::path& folder, StoreEntries& into,
                                           Outcome& outcome, std::chrono::milliseconds lockWait) {
    useRecycledSqliteMemory();
    std::unique_ptr<StoreFile> file(new StoreFile(folder));
    into.clear();
    outcome = file->openAndLoad(into, lockWait);
    if (outcome) return file;
    // Closing would otherwise fold the log into the file and delete it, changing what is kept or moved aside.
    if (file->handle_) sqlite3_db_config(file->handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (outcome.trouble != Trouble::Damaged) into.clear();
    return nullptr;
}

StoreFile::Outcome StoreFile::openAndLoad(StoreEntries& into, std::chrono::milliseconds lockWait) {
    int rc = sqlite3_open_v2((folder_ / name).c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    setLockWait(lockWait);
    if (sqlite3_db_readonly(handle_, "main") == 1) return {Trouble::Environment, "it cannot be opened for writing"};

    // Look before changing anything, so that a file of some other program keeps its bytes when moved aside.
    std::string objects, version;
    if ((rc = runFixed(handle_, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) return failure(rc);
    if ((rc = runFixed(handle_, "PRAGMA user_version", &version)) != SQLITE_OK) return failure(rc);
    const bool fresh = objects == "0";
    if (!fresh) {
        if (version != schemaVersion) return {Trouble::Damaged, "unknown layout version " + version};
        // A damaged index can still answer reads, with stale rows; only the check finds it.
        std::string check;
        const int checked = runFixed(handle_, "PRAGMA quick_check(1)", &check);
        const Outcome checkFailure = failure(checked);
        const Outcome loaded = load(handle_, into);
        if (checked != SQLITE_OK) return checkFailure;
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            return {Trouble::Damaged, "the integrity check failed: " + check};
        }
        if (!loaded) return loaded;
    }

    std::string mode;
    if ((rc = runFixed(handle_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(rc);
    if (mode != "wal") return {Trouble::Environment, "it cannot be switched to write-ahead logging"};
    if ((rc = runFixed(handle_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(rc);
    // IF NOT EXISTS: another process may have created the table since we looked.
    if (fresh && (rc = sqlite3_exec(handle_,
                                    "BEGIN IMMEDIATE;"
                                    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL,"
                                    " value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                                    "PRAGMA user_version = 1;"
                                    "COMMIT;",
                                    nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failure(rc);

    const struct {
        const char* sql;
        sqlite3_stmt** statement;
    } prepared[] = {
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
        {"INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
         &put_},
        {"DELETE FROM entries WHERE key = ?1", &remove_},
        {"DELETE FROM entries", &removeAll_},
    };
    for (const auto& p : prepared)
        if ((rc = sqlite3_prepare_v3(handle_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr)) != SQLITE_OK)
            return failure(rc);
    return {};
}

// Keeps every row read before a failure, so a damaged file gives up what it still can.
StoreFile::Outcome StoreFile::load(sqlite3* db, StoreEntries& into) const {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!keyText) continue;
            std::string key(keyText, sqlite3_column_bytes(st, 0));
            const int type = sqlite3_column_type(st, 1);
            const sqlite3_int64 number = sqlite3_column_int64(st, 1);
            if (type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
                into.emplace(std::move(key), std::int32_t(number));
            } else if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                into.emplace(std::move(key), std::string(text ? text : "", sqlite3_column_bytes(st, 1)));
            } else {
                Log::warn("store: ignoring key " + Log::quoted(key) + " in " + (folder_ / name).string() +
                          ": its value is neither a 32-bit integer nor a string");
            }
        }
    }
    const Outcome result = rc == SQLITE_DONE ? Outcome{} : Outcome{troubleOf(rc), sqlite3_errmsg(db)};
    sqlite3_finalize(st);
    return result;
}

bool StoreFile::readWithoutWriting(const std::filesystem::path& folder, StoreEntries& into, std::string& why) {
    useRecycledSqliteMemory();
    const std::filesystem::path file = folder / name;
    into.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "the save folder is not a folder";
        return false;
    }
    if (!present(file)) return true;
    // Without a log holding changes, the file alone is the whole truth, and reading it needs no lock files
    // (which a full disk or a read-only folder would refuse).
    const std::filesystem::path log = withSuffix(file, "-wal");
    const bool logHoldsChanges = std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) > 0;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileUri(file, !logHoldsChanges).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    std::string version;
    if (rc == SQLITE_OK) rc = runFixed(db, "PRAGMA user_version", &version);
    bool read = rc == SQLITE_OK && version == schemaVersion;
    if (read) {
        StoreFile reader(folder);
        const Outcome loaded = reader.load(db, into);
        read = bool(loaded);
        if (!read) why = loaded.why;
    } else {
        why = rc != SQLITE_OK ? sqlite3_errmsg(db) : "unknown layout version " + version;
    }
    sqlite3_close_v2(db);
    if (!read) into.clear();
    return read;
}

std::filesystem::path StoreFile::moveAside(const std::filesystem::path& folder, std::string& why) {
    const std::filesystem::path file = folder / name;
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
        why = "moving it to " + aside.string() + " failed: " + ec.message();
        return {};
    }
    return aside;
}

void StoreFile::setLockWait(std::chrono::milliseconds wait) { sqlite3_busy_timeout(handle_, int(wait.count())); }

bool StoreFile::step(sqlite3_stmt* st, std::string& why) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(handle_);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool StoreFile::writeEntry(const std::string& key, const StoreValue& value, std::string& why) {
    sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(put_, 2, *number);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text64(put_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return step(put_, why);
}

bool StoreFile::deleteEntry(std::string_view key, std::string& why) {
    sqlite3_bind_text64(remove_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return step(remove_, why);
}

StoreFile::Outcome StoreFile::commit(const StoreEntries& entries, const StoreKeys& keys, bool clearFirst) {
    std::string why;
    bool ok = step(begin_, why);
    if (ok) ok = !clearFirst || step(removeAll_, why);
    for (auto key = keys.begin(); ok && key != keys.end(); ++key) {
        const auto it = entries.find(*key);
        ok = it != entries.end() ? writeEntry(it->first, it->second, why) : deleteEntry(*key, why);
    }
    if (ok) ok = step(commit_, why);
    if (ok) return {};
    const Outcome failed{troubleOf(sqlite3_extended_errcode(handle_)), why.empty() ? sqlite3_errmsg(handle_) : why};
    step(rollback_, why);
    // A damaged file is moved aside as it is, without the log folded into it on close.
    if (failed.trouble == Trouble::Damaged) sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return failed;
}

bool StoreFile::makeDurable(std::string& why) {
    int logFrames = 0, copiedFrames = 0;
    if (sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copiedFrames) != SQLITE_OK) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    if (copiedFrames != logFrames) {
        why = "another connection kept the log from being copied in full";
        return false;
    }
    // The file's own name must survive power loss too, not only its contents.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (!synced) why = std::string("syncing the save folder failed: ") + std::strerror(errno);
    if (dir >= 0) ::close(dir);
    return synced;
}

}  // namespace nf
