// The key-value store's memory side, and what it does when prefs.db is damaged or out of reach.
//
// Durability tiers:
//   - every set/delete is committed before it returns (see StoreFile), so it survives a crash or a kill;
//   - save() also checkpoints and syncs, so everything survives power loss too.
// A write the file refuses, or that another process's lock holds up, is logged once; memory keeps the value
// and the key is remembered, and the next write or save() commits every remembered key in one transaction,
// as upserts and deletions of those keys only.
// A damaged file is never overwritten: it is renamed with its -wal/-shm companions, and what could still be
// read from it is written into a fresh file. A file the environment refuses is never renamed or touched:
// the session plays from memory and tries the file again every few seconds of writes, and at save().
#include "engine/Store.h"

#include <algorithm>

#include "engine/Log.h"

namespace nf {
namespace {

// Opening happens before play, so it may wait for another process's lock; later writes wait only lockWait.
constexpr std::chrono::milliseconds openWait{1000};
constexpr std::chrono::seconds retryInterval{2};

std::filesystem::path fileIn(const std::filesystem::path& folder) { return folder / StoreFile::name; }

}  // namespace

Store::Store(const std::filesystem::path& folder, std::chrono::milliseconds lockWait)
    : folder_(folder), lockWait_(lockWait) {
    openFile();
    // A key written for the first time in the middle of play (the first coin of a new player) takes one of
    // these instead of allocating; room for the longest key the game uses.
    constexpr std::size_t spareEntries = 16, keyRoom = 48;
    for (std::size_t i = 0; i < spareEntries; ++i) {
        Entries making;
        std::string key(keyRoom, ' ');
        key.clear();
        auto node = making.extract(making.emplace(std::move(key), 0).first);
        spareEntries_.push_back(std::move(node));
    }
}

Store::~Store() = default;

void Store::openFile() {
    const std::string file = fileIn(folder_).string();
    StoreFile::Outcome outcome;
    file_ = StoreFile::open(folder_, entries_, outcome, std::max(openWait, lockWait_));
    if (file_) {
        file_->setLockWait(lockWait_);
        return;
    }
    if (outcome.trouble == StoreFile::Trouble::Damaged) {
        replaceDamagedFile(outcome.why);
        return;
    }
    lastTrouble_ = outcome.why;
    std::string unread;
    mayRetry_ = StoreFile::readWithoutWriting(folder_, entries_, unread);
    nextRetry_ = std::chrono::steady_clock::now() + retryInterval;
    if (mayRetry_)
        Log::error("store: cannot write to " + file + " (" + outcome.why +
                   "); left it as it is, playing from memory with its values and trying it again later");
    else
        Log::error("store: cannot use " + file + " (" + outcome.why + ", and reading it failed: " + unread +
                   "); left it as it is; progress will not be kept this session");
}

void Store::replaceDamagedFile(const std::string& why) {
    const std::string file = fileIn(folder_).string();
    file_.reset();
    std::string moveFailure;
    const std::filesystem::path aside = StoreFile::moveAside(folder_, moveFailure);
    if (aside.empty()) {
        lastTrouble_ = "it is damaged and " + moveFailure;
        Log::error("store: " + file + " is damaged (" + why + ") and " + moveFailure +
                   "; progress will not be kept this session");
        return;
    }
    StoreEntries leftOver;
    StoreFile::Outcome outcome;
    file_ = StoreFile::open(folder_, leftOver, outcome, std::max(openWait, lockWait_));
    if (!file_) {
        lastTrouble_ = "a fresh file cannot be created: " + outcome.why;
        Log::error("store: " + file + " was damaged (" + why + "), moved it to " + aside.string() +
                   ", but cannot create a fresh one (" + outcome.why + "); progress will not be kept this session");
        return;
    }
    file_->setLockWait(lockWait_);
    clearUnsaved();
    for (const auto& entry : entries_) markUnsaved(entry.first);
    unsavedDeleteAll_ = false;
    const StoreFile::Outcome committed = file_->commit(entries_, unsaved_, false);
    const bool kept = committed.trouble == StoreFile::Trouble::None;
    if (kept) clearUnsaved();
    else lastTrouble_ = committed.why;
    Log::warn("store: " + file + " was damaged (" + why + "); moved it to " + aside.string() + " and " +
              (kept ? "kept the " + std::to_string(entries_.size()) + " value(s) that could still be read"
                    : "could not write the values still read from it; they are kept in memory"));
}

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
    Log::warn("store: key " + Log::quoted(key) + " is not " + std::string(wanted) + "; using the default");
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
    if (it == entries_.end() && !spareEntries_.empty()) {
        auto node = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(value);
        it = entries_.insert(std::move(node)).position;
    } else if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::move(value)).first;
    } else {
        // Game code often stores a value it already holds; that needs no transaction.
        if (it->second == value) return false;
        it->second = std::move(value);
    }
    markUnsaved(it->first);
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
    markUnsaved(it->first);
    entries_.erase(it);
    writeUnsaved();
    return true;
}

void Store::deleteAll() {
    entries_.clear();
    clearUnsaved();
    unsavedDeleteAll_ = true;
    writeUnsaved();
}

bool Store::reopen(bool now) {
    if (!mayRetry_) return false;
    const auto clockNow = std::chrono::steady_clock::now();
    if (!now && clockNow < nextRetry_) return false;
    nextRetry_ = clockNow + retryInterval;
    StoreEntries onFile;
    StoreFile::Outcome outcome;
    file_ = StoreFile::open(folder_, onFile, outcome, lockWait_);
    if (!file_) {
        lastTrouble_ = outcome.why;
        return false;
    }
    Log::info("store: " + fileIn(folder_).string() + " can be written again; writing this session's changes");
    return true;
}

// Every hit of a game writes the score: the key's node is recycled, so a write takes nothing from the heap.
void Store::markUnsaved(const std::string& key) {
    if (unsaved_.contains(key)) return;
    if (spareKeys_.empty()) {
        unsaved_.insert(key);
        return;
    }
    auto node = std::move(spareKeys_.back());
    spareKeys_.pop_back();
    node.value() = key;
    unsaved_.insert(std::move(node));
}

void Store::clearUnsaved() {
    while (!unsaved_.empty()) spareKeys_.push_back(unsaved_.extract(unsaved_.begin()));
}

bool Store::writeUnsaved(bool retryNow) {
    if (!file_ && !reopen(retryNow)) return false;
    const StoreFile::Outcome outcome = file_->commit(entries_, unsaved_, unsavedDeleteAll_);
    if (outcome.trouble == StoreFile::Trouble::Damaged) {
        replaceDamagedFile(outcome.why);
        return written();
    }
    if (!outcome) {
        lastTrouble_ = outcome.why;
        if (!reportedBehind_)
            Log::error("store: could not write " + std::to_string(unsaved_.size()) + " key(s) to " +
                       fileIn(folder_).string() + " (" + outcome.why +
                       "); keeping them in memory and writing them again later");
        reportedBehind_ = true;
        return false;
    }
    if (reportedBehind_) Log::info("store: " + fileIn(folder_).string() + " caught up with the changes it had missed");
    reportedBehind_ = false;
    ++transactions_;
    clearUnsaved();
    unsavedDeleteAll_ = false;
    return true;
}

bool Store::save() {
    if (!written() && !writeUnsaved(true)) return false;
    std::string why;
    if (!file_->makeDurable(why)) {
        Log::error("store: could not make " + fileIn(folder_).string() + " durable (" + why + ")");
        return false;
    }
    return true;
}

bool Store::saveAtExit() {
    if (save()) return true;
    if (unsaved_.empty() && !unsavedDeleteAll_) return false;
    std::string what = std::to_string(unsaved_.size()) + " changed key(s)";
    if (unsavedDeleteAll_) what += " and the clearing of every key";
    Log::error("store: " + what + " of this session could not be saved to " + fileIn(folder_).string() + " (" +
               lastTrouble_ + "); they are lost");
    return false;
}

}  // namespace nf
