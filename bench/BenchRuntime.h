// A headless runtime in a throw-away save folder, for benchmarks that run real frames.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Runtime.h"

namespace nf::bench {

class BenchRuntime {
public:
    // The process id keeps simultaneous runs apart, but within one process two live objects need
    // different names: the first one destroyed deletes the folder they share.
    explicit BenchRuntime(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("numberfall-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        RuntimeOptions o;
        o.saveFolder = folder_;
        o.seeded = true;
        o.seed = 1;
        runtime_ = std::make_unique<Runtime>(o);
    }
    ~BenchRuntime() {
        // The runtime goes first because its shutdown still saves the store, which needs the
        // folder to be there.
        runtime_.reset();
        std::filesystem::remove_all(folder_);
    }
    Runtime& operator*() { return *runtime_; }
    Runtime* operator->() { return runtime_.get(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace nf::bench
