// The persistent key-value store: 32-bit integers and strings, read from memory, written through to prefs.db.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace nf {

class Store {
public:
    enum class Kind { Int, String };
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    static constexpr std::size_t maxKeyBytes = 1024;

    // Opens (or creates) prefs.db in the folder and loads every entry. A file that cannot be read is moved
    // aside and the store starts empty; when no file can be used at all the store works in memory only.
    explicit Store(const std::filesystem::path& folder);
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
    // leaves the new value in memory; the next write or save() brings the file level with memory.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    // Writes every change in one transaction: after a crash or a kill the file holds all of them or none.
    // False, with a log line and no change at all, when any key is invalid; a later change of the same key wins.
    bool setMany(std::span<const std::pair<std::string_view, Store::Value>> changes);
    // False when there was no such key.
    bool deleteKey(std::string_view key);
    void deleteAll();

    // Makes everything written so far durable against power loss. False when that could not be done
    // (memory-only store, or the disk refused); the values stay in memory either way.
    bool save();

private:
    struct Db;

    bool acceptKey(std::string_view key) const;
    void warnKind(std::string_view key, std::string_view wanted) const;
    // True when the caller should write its change through; false when there is no file, or the file was
    // behind and has just been rewritten from memory (change included) instead.
    bool reachDisk();
    void writeFailed(const std::string& what, const std::string& why);

    std::unique_ptr<Db> db_;  // null when the store runs in memory only
    Entries entries_;
    bool diskBehind_ = false;  // a write failed, so the file lacks something that memory has
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace nf
