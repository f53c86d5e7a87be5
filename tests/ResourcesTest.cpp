#include <fstream>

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
        std::filesystem::remove(folder / "resources-good.json");
        std::filesystem::remove(folder / "resources-broken.json");
        RuntimeTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(ResourcesTest, JsonAssetsLoadByNameAndBadOnesGiveNothingWithOneLine) {
    std::ofstream(folder / "resources-good.json") << R"({"levels": [1, 2, 3]})";
    std::ofstream(folder / "resources-broken.json") << R"({"levels": [1, 2)";
    auto good = runtime->resources.loadJson("test/resources-good");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["levels"].size(), 3u);
    struct Case {
        const char* name;
        const char* logged;
    };
    for (const Case& c : {Case{"test/resources-broken", "not valid JSON"}, Case{"test/resources-missing", "not found"}}) {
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
