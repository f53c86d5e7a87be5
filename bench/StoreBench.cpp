// How many committed store writes per second the disk takes: each setInt is its own WAL transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Report.h"
#include "engine/Store.h"

namespace {

// A new, empty folder of its own under the system's temporary folder; empty when none could be made.
std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "numberfall-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void StoreCommittedWrites(benchmark::State& state) {
    const std::filesystem::path folder = freshFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::int64_t writes = 0;
    std::chrono::steady_clock::duration spent{};
    {
        nf::Store store(folder);
        // A game's worth of keys; every value differs from the last so that no write is skipped.
        std::vector<std::string> keys;
        for (int i = 0; i < 64; ++i) keys.push_back("bench.key." + std::to_string(i));
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            store.setInt(keys[writes % keys.size()], std::int32_t(writes));
            ++writes;
        }
        spent = std::chrono::steady_clock::now() - start;
    }
    std::filesystem::remove_all(folder);
    const double seconds = std::chrono::duration<double>(spent).count();
    if (seconds > 0) nf::bench::report("store committed writes", double(writes) / seconds, "writes/s");
}
BENCHMARK(StoreCommittedWrites)->UseRealTime();

// A write while another process holds the file's write lock: it must give up at once (the key waits for the
// next write), not stall the frame that made it.
void StoreWriteUnderAForeignLock(benchmark::State& state) {
    const std::filesystem::path folder = freshFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::int64_t writes = 0;
    std::chrono::steady_clock::duration longest{}, spent{};
    {
        nf::Store store(folder);
        store.setInt("bench.key", -1);
        sqlite3* other = nullptr;
        sqlite3_open((folder / "prefs.db").c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.setInt("bench.key", std::int32_t(writes++));
            const auto took = std::chrono::steady_clock::now() - start;
            spent += took;
            longest = std::max(longest, took);
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    std::filesystem::remove_all(folder);
    if (writes > 0) {
        nf::bench::report("store write under a foreign lock, mean",
                          std::chrono::duration<double, std::micro>(spent).count() / double(writes), "us");
        nf::bench::report("store write under a foreign lock, longest",
                          std::chrono::duration<double, std::micro>(longest).count(), "us");
    }
}
BENCHMARK(StoreWriteUnderAForeignLock)->UseRealTime();

}  // namespace
