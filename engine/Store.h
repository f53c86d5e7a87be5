// The persistent key-value store: 32-bit integers and strings, read from memory, written through to prefs.db.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/StoreFile.h"

namespace nf {

class Store {
public:
    enum class Kind { Int, String };
    using Value = StoreValue;
    using Entries = StoreEntries;

    static constexpr std::size_t maxKeyBytes = 1024;

    // Opens (or creates) prefs.db in the folder and loads every entry. A damaged file is moved aside and
    // what could still be read from it goes into a fresh one. A file the environment keeps from being
    // written (full disk, read-only, a lock, ...) is left exactly as it is: the session runs from memory,
    // starting from the values that could be read, and tries the file again later.
    // lockWait is how long a write waits for another process's lock before it is left for later: the game
    // never waits (a frame must not stall), a one-off command may.
    explicit Store(const std::filesystem::path& folder, std::chrono::milliseconds lockWait = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Why the key cannot be stored ("key is empty", ...), or an empty view when it is fine.
    static std::string_view keyProblem(std::string_view key);

    bool hasKey(std::string_view key) const;
    std::optional<Kind> kindOf(std::string_view key) const;
    // A key stored with the other kind reads as the default, with one warning per key.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    const Entries& entries() const { return entries_; }

    // Each call is committed before it returns, so a crash or a kill right after it loses nothing.
    // False, with a log line and no change, when the key is invalid. A failed disk write is logged and
    // leaves the new value in memory; the next write or save() writes every key still missing from the file.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    // Like the single setters, but the file gets all of these changes in one transaction or none of them:
    // a refused write leaves every one of them for the same later catch-up. False, with a log line and no
    // change at all, when any key is invalid.
    bool setMany(std::span<const std::pair<std::string_view, Value>> changes);
    // False when there was no such key.
    bool deleteKey(std::string_view key);
    void deleteAll();

    // Makes everything written so far durable against power loss. False when that could not be done
    // (memory-only store, or the disk refused); the values stay in memory either way.
    bool save();
    // The last save of a session: save(), which tries the file once more. When changes are still not in the
    // file after it, they are lost with the session, and one log line says how many keys and why.
    bool saveAtExit();
    // True when the file holds every change made so far; false while a write waits to be retried or when
    // the store runs in memory only.
    bool written() const { return file_ && unsaved_.empty() && !unsavedDeleteAll_; }
    // False when the file exists but nothing could be read from it, or the folder cannot hold one: memory
    // then started from defaults rather than from the player's progress.
    bool readTheFile() const { return file_ || mayRetry_; }
    // Transactions that reached the file so far: what must be written together is one of them.
    std::uint64_t transactions() const { return transactions_; }

private:
    bool acceptKey(std::string_view key) const;
    void warnKind(std::string_view key, std::string_view wanted) const;
    // Changes memory; true when the value differed (and the key now waits to be written).
    bool put(std::string_view key, Value value);
    // Commits every key that memory changed and the file lacks, in one transaction.
    bool writeUnsaved(bool retryNow = false);
    void openFile();
    // A damaged file: moved aside, and memory (what could be read, and any changes since) into a fresh one.
    void replaceDamagedFile(const std::string& why);
    bool reopen(bool now);
    void markUnsaved(const std::string& key);
    void clearUnsaved();

    std::filesystem::path folder_;
    std::chrono::milliseconds lockWait_;
    std::unique_ptr<StoreFile> file_;  // null while the store runs from memory
    Entries entries_;
    // Keys changed in memory that the file lacks (absent from entries_: deleted). Catching up writes only
    // these, so keys another process committed meanwhile survive.
    std::set<std::string, std::less<>> unsaved_;
    std::vector<std::set<std::string, std::less<>>::node_type> spareKeys_;
    std::vector<Entries::node_type> spareEntries_;
    bool unsavedDeleteAll_ = false;
    bool reportedBehind_ = false;  // one log line per stretch of refused writes
    std::string lastTrouble_;       // why the file last refused to open or to take a write
    std::uint64_t transactions_ = 0;
    // Whether memory started from the file's values; only then may this session's changes go to the file
    // later, since values worked out from defaults would overwrite the player's progress.
    bool mayRetry_ = false;
    std::chrono::steady_clock::time_point nextRetry_{};
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace nf
