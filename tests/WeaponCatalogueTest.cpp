/*
 * Checks how weapon families are read from JSON assets into the catalogue held by Utils, and how a
 * family and level then lead to a picture and a bullet template. The fixture builds the templates
 * before each test, since lookups of objects depend on them. Some tests write their own family
 * files into the asset folder and load those instead, which replaces the shared catalogue.
 * Failures are judged by capturing the log and counting its lines.
 */
#include <fstream>
#include <map>
#include <set>

#include "content/WeaponTemplates.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/BulletController.h"
#include "merge/Config.h"
#include "merge/Utils.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class WeaponCatalogue : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        buildWeaponTemplates();
    }
    void TearDown() override {
        // Runs after every test, failed ones included. Removing a file that was never written is
        // not an error, so tests that write none need no special case.
        for (const auto& [name, text] : badFamilies) std::filesystem::remove(fileOf(name));
        RuntimeTest::TearDown();
    }
    static std::filesystem::path fileOf(const std::string& name) { return Resources::assetPath(name + ".json"); }

    // Each entry fails for its own reason: JSON cut short, no items list, two levels where three
    // are needed, a middle level without art, and an array at the top. The loading test takes its
    // counts from this map, so a new entry is covered without further changes.
    const std::map<std::string, std::string> badFamilies = {
        {"test/merge-broken", R"({"items": [{"name": "A")"},
        {"test/merge-no-items", R"({"pieces": []})"},
        {"test/merge-two-levels", R"({"items": [
            {"name": "A", "prefab": "Prefabs/A1", "art": "sprites/ball.svg"},
            {"name": "A", "prefab": "Prefabs/A2", "art": "sprites/ball.svg"}]})"},
        {"test/merge-level-without-art", R"({"items": [
            {"name": "A", "prefab": "Prefabs/A1", "art": "sprites/ball.svg"},
            {"name": "A", "prefab": "Prefabs/A2"},
            {"name": "A", "prefab": "Prefabs/A3", "art": "sprites/ball.svg"}]})"},
        {"test/merge-not-an-object", R"([1, 2, 3])"},
    };
};

TEST_F(WeaponCatalogue, TheFiveFamiliesLoadInOrderEachWithItsLevels) {
    const char* expected[] = {"BanZhuan", "FeiBiao", "LiuLian", "RouGuTou", "ShouLiJian"};
    // Stops the test here on a wrong size, as the loop below indexes by position.
    ASSERT_EQ(Utils::gameResources().size(), std::size(expected));
    std::set<std::string> names;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const GameResources& family = Utils::gameResources()[i];
        EXPECT_EQ(family.resourceName, std::string("weapons/") + expected[i]);
        ASSERT_EQ(family.items.size(), std::size_t(Config::WEAPON_MAX_LEVEL));
        for (const BulletConfig& piece : family.items) EXPECT_EQ(piece.name, expected[i]) << "levels share the name";
        names.insert(family.items[0].name);
    }
    EXPECT_EQ(names.size(), std::size(expected)) << "names tell the families apart";
}

// A repeated call must not append the families a second time.
TEST_F(WeaponCatalogue, LoadingAgainKeepsTheCatalogueAsItIs) {
    Utils::InitResources();
    Utils::InitResources();
    EXPECT_EQ(Utils::gameResources().size(), Utils::families.size());
}

TEST_F(WeaponCatalogue, EveryPieceIsABulletThatShowsThePiecesPicture) {
    struct Case {
        int family, level;
        const char* art;
    };
    // One piece from each family. Levels count from 0 while the picture files count from 1, so
    // level 2 goes with "_3".
    const Case cases[] = {{0, 0, "sprites/banzhuan_1.svg"},
                          {1, 2, "sprites/feibiao_3.svg"},
                          {2, 1, "sprites/liulian_2.svg"},
                          {3, 0, "sprites/rougutou_1.svg"},
                          {4, 2, "sprites/shoulijian_3.svg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art);
        const std::string* visual = Utils::GetItemVisualById(c.family, c.level);
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(*visual, c.art);
        const GameObject* prefab = Utils::GetObjById(c.family, c.level);
        ASSERT_NE(prefab, nullptr);
        EXPECT_TRUE(prefab->isTemplate());
        EXPECT_EQ(prefab->tag(), "Bullet");
        EXPECT_EQ(prefab->layer(), Layers::index("Bullet"));
        EXPECT_NE(prefab->getComponent<BulletController>(), nullptr);
        EXPECT_NE(prefab->getComponent<Collider>(), nullptr);
        const SpriteRenderer* sprite = prefab->getComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // Compares addresses, so the renderer has to return the same art object each time it is
        // asked for one path.
        EXPECT_EQ(sprite->art(), &runtime->renderer.art(*visual)) << "the board's picture is the bullet's";
    }
}

TEST_F(WeaponCatalogue, HigherLevelsFlyAsBiggerBullets) {
    for (int family = 0; family < int(Utils::gameResources().size()); ++family)
        for (int level = 1; level < Config::WEAPON_MAX_LEVEL; ++level) {
            auto size = [&](int l) { return Utils::GetObjById(family, l)->getComponent<SpriteRenderer>()->size().x; };
            // Compares neighbouring levels by width, so two equal sizes fail as well.
            EXPECT_GT(size(level), size(level - 1)) << "family " << family << " level " << level;
        }
}

TEST_F(WeaponCatalogue, LookupsOutsideTheCatalogueFailWithOneLineSayingWhere) {
    struct Case {
        int family, level;
        const char* logged;
    };
    // Valid families are 0 to 4 and valid levels 0 to 2; the cases sit just outside each end, with
    // one far beyond.
    const Case cases[] = {{5, 0, "family 5"},  {-1, 0, "family -1"}, {0, 3, "level 3"},
                          {0, -1, "level -1"}, {4, 99, "level 99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        for (int lookup = 0; lookup < 2; ++lookup) {
            // A new capture for each lookup, so the single line expected belongs to that lookup
            // alone.
            Log::Capture log;
            bool found = lookup == 0 ? Utils::GetItemVisualById(c.family, c.level) != nullptr
                                     : Utils::GetObjById(c.family, c.level) != nullptr;
            EXPECT_FALSE(found);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_TRUE(log.contains(c.logged)) << log.lines[0];
        }
    }
}

TEST_F(WeaponCatalogue, APieceWhoseTemplateWasNeverBuiltFailsWithOneLine) {
    // All three levels are complete, so the family loads and only the lookup of a template can
    // fail. The temporary stream closes at the end of the statement, so the file is fully written
    // before it is read.
    std::ofstream(fileOf("test/merge-unbuilt")) << R"({"items": [
        {"name": "A", "prefab": "Prefabs/Unbuilt/A1", "art": "sprites/ball.svg"},
        {"name": "A", "prefab": "Prefabs/Unbuilt/A2", "art": "sprites/ball.svg"},
        {"name": "A", "prefab": "Prefabs/Unbuilt/A3", "art": "sprites/ball.svg"}]})";
    const std::string_view names[] = {"test/merge-unbuilt"};
    Utils::LoadResources(names);
    // TearDown knows only the bad families, so this file is removed here, ahead of the first
    // ASSERT that could end the test early.
    std::filesystem::remove(fileOf("test/merge-unbuilt"));
    ASSERT_EQ(Utils::gameResources().size(), 1u);
    Log::Capture log;
    // Level 1 is the second item, hence A2 in the log.
    EXPECT_EQ(Utils::GetObjById(0, 1), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("Prefabs/Unbuilt/A2"));
}

TEST_F(WeaponCatalogue, EachFamilyThatFailsToLoadLogsOneLineNamingItAndTheRestLoad) {
    for (const auto& [name, text] : badFamilies) std::ofstream(fileOf(name)) << text;
    // Good families stand first and last, so the loader has to carry on past every failure in
    // between. The views point at the map's keys, which live as long as the fixture.
    std::vector<std::string_view> names = {"weapons/LiuLian", "test/merge-missing"};
    for (const auto& [name, text] : badFamilies) names.push_back(name);
    names.push_back("weapons/BanZhuan");
    Log::Capture log;
    Utils::LoadResources(names);
    // Five bad families and one missing file make six lines.
    EXPECT_EQ(log.lines.size(), badFamilies.size() + 1);
    EXPECT_EQ(log.count("test/merge-missing"), 1);
    for (const auto& [name, text] : badFamilies) EXPECT_EQ(log.count(name), 1) << name;
    // Failed families leave no gap: the last good one moves up to index 1.
    ASSERT_EQ(Utils::gameResources().size(), 2u);
    EXPECT_EQ(Utils::gameResources()[0].resourceName, "weapons/LiuLian");
    EXPECT_EQ(Utils::gameResources()[1].resourceName, "weapons/BanZhuan");
}

}  // namespace
}  // namespace nf
