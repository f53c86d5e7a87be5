// What a power loss now would leave of a save folder: its prefs.db alone, without the write-ahead log that each
// commit reaches first. Only the store's save() (a full checkpoint) moves a commit into it, so a test can see
// whether a write was saved at once.
#pragma once
#include <filesystem>

#include "engine/Store.h"
#include "tests/TempFolder.h"

namespace nf::test {

class DurableCopy {
public:
    explicit DurableCopy(const std::filesystem::path& saveFolder) : store_(copied(saveFolder, folder_.path())) {}
    Store& store() { return store_; }

private:
    static std::filesystem::path copied(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::copy_file(from / StoreFile::name, to / StoreFile::name);
        return to;
    }
    TempFolder folder_;
    Store store_;
};

}  // namespace nf::test
