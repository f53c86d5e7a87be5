// prefs.db on disk: one SQLite connection, and what each of its failures means for the player's progress.
//
// Guarantees:
//   - every failure is read as one of two troubles: the file is damaged (SQLite says malformed or not a
//     database, PRAGMA quick_check fails, or the layout is not ours), or the environment refuses (disk full,
//     read-only, permissions, I/O errors, another process's lock, anything else). Only damage is a reason to
//     move a file aside; the environment never is;
//   - nothing is written to a file before it has been read and checked;
//   - keys and values are bound parameters, never SQL text.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace nf {

using StoreValue = std::variant<std::int32_t, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;
using StoreKeys = std::set<std::string, std::less<>>;

class StoreFile {
public:
    enum class Trouble { None, Damaged, Environment };
    struct Outcome {
        Trouble trouble = Trouble::None;
        std::string why;
        explicit operator bool() const { return trouble == Trouble::None; }
    };

    static constexpr const char* name = "prefs.db";

    // Opens (or creates) the folder's prefs.db for writing and loads every entry into `into`, waiting up to
    // lockWait for another process's lock. Null on failure; when the file is damaged, `into` holds what
    // could still be read.
    static std::unique_ptr<StoreFile> open(const std::filesystem::path& folder, StoreEntries& into,
                                           Outcome& outcome, std::chrono::milliseconds lockWait);
    // Reads the entries of a file that cannot be opened for writing, changing nothing on disk.
    static bool readWithoutWriting(const std::filesystem::path& folder, StoreEntries& into, std::string& why);
    // Renames a damaged file and its companions to prefs.db.corrupt-<UTC time>[-N], never onto an earlier
    // moved-aside file. The new name, or an empty path (and why) when the file could not be moved.
    static std::filesystem::path moveAside(const std::filesystem::path& folder, std::string& why);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    void setLockWait(std::chrono::milliseconds wait);
    // One transaction: the listed keys written from `entries` (deleted where absent), after deleting every
    // row when clearFirst; everything or nothing.
    Outcome commit(const StoreEntries& entries, const StoreKeys& keys, bool clearFirst);
    // A full checkpoint and a sync of the folder: what was committed survives power loss.
    bool makeDurable(std::string& why);

private:
    explicit StoreFile(std::filesystem::path folder) : folder_(std::move(folder)) {}
    Outcome openAndLoad(StoreEntries& into, std::chrono::milliseconds lockWait);
    Outcome load(sqlite3* db, StoreEntries& into) const;
    Outcome failure(int rc) const;
    bool step(sqlite3_stmt* st, std::string& why);
    bool writeEntry(const std::string& key, const StoreValue& value, std::string& why);
    bool deleteEntry(std::string_view key, std::string& why);

    std::filesystem::path folder_;
    sqlite3* handle_ = nullptr;
    // Prepared once: a statement compiled for each commit would allocate in the frame that writes.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace nf
