// A headless runtime with its own empty save folder, for tests that need live scene objects.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace nf::test {

inline std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("numberfall-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::setDevelopmentBuild(true);
        RuntimeOptions o;
        o.saveFolder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        o.seeded = true;
        o.seed = 1;
        adjust(o);
        runtime = std::make_unique<Runtime>(o);
    }
    void TearDown() override {
        auto folder = runtime->options().saveFolder;
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->runFrame();
    }
    World& world() { return runtime->world; }
    // For fixtures that need another kind of runtime (gamepads opened, say).
    virtual void adjust(RuntimeOptions&) {}

    std::unique_ptr<Runtime> runtime;
};

}  // namespace nf::test
