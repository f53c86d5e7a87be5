#include <unistd.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class ResourcesTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        folder = Resources::assetsFolder() / "test";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove(folder / (good + ".json"));
        std::filesystem::remove(folder / (broken + ".json"));
        std::filesystem::remove(folder / (huge + ".json"));
        RuntimeTest::TearDown();
    }
    std::filesystem::path folder;
    // The assets folder is the source tree's, shared by every build and test run of it at the same time
    // (a sanitizer build beside the normal one): names of this process's own keep runs from clobbering
    // each other's files.
    const std::string good = "resources-good-" + std::to_string(::getpid());
    const std::string broken = "resources-broken-" + std::to_string(::getpid());
    const std::string huge = "resources-huge-" + std::to_string(::getpid());
};

TEST_F(ResourcesTest, JsonAssetsLoadByNameAndBadOnesGiveNothingWithOneLine) {
    std::ofstream(folder / (good + ".json")) << R"({"levels": [1, 2, 3]})";
    std::ofstream(folder / (broken + ".json")) << R"({"levels": [1, 2)";
    auto loaded = runtime->resources.loadJson("test/" + good);
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["levels"].size(), 3u);
    struct Case {
        std::string name;
        const char* logged;
    };
    // Valid JSON, but one byte over what a data file may hold.
    std::ofstream(folder / (huge + ".json")) << "[" + std::string(Resources::maxJsonBytes - 1, ' ') + "]";
    for (const Case& c : {Case{"test/" + broken, "not valid JSON"}, Case{"test/resources-missing", "not found"},
                          Case{"test/" + huge, "it is larger than 1 MiB"}}) {
        Log::Capture log;
        EXPECT_FALSE(runtime->resources.loadJson(c.name));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.name), std::string::npos);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos);
    }
}

TEST_F(ResourcesTest, TemplatesAreFoundByTheirPath) {
    GameObject& item = world().createTemplate("Item");
    runtime->resources.registerTemplate("Prefabs/Item", item);
    EXPECT_EQ(runtime->resources.loadTemplate("Prefabs/Item"), &item);
    Log::Capture log;
    EXPECT_EQ(runtime->resources.loadTemplate("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log.contains("Prefabs/Nothing"));
}

}  // namespace
}  // namespace nf
