// The characters: templates made from the art's outlines, prices, what a bad list or a bad stored choice
// gives, and unlocking with coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/CharacterTemplates.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/StoreFile.h"
#include "screens/CharacterInfo.h"
#include "screens/CharacterManager.h"
#include "services/CoinManager.h"
#include "tests/CommitLimit.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;

class CharacterManagerTest : public test::RuntimeTest {
protected:
    // Makes the manager on the first call and returns the same one afterwards. The list is filled
    // by hand here, so a test that needs an empty list has to create the component itself.
    CharacterManager& manager() {
        if (!CharacterManager::Instance) {
            auto& m = world().create("CharacterManager").addComponent<CharacterManager>();
            m.characters = buildCharacterTemplates();
        }
        return *CharacterManager::Instance;
    }
    // The balance goes into the store before the component is made, and one frame runs before the
    // wallet is handed out, so that it starts from the stored amount.
    CoinManager& coins(int balance) {
        runtime->store.setInt(CoinManager::PPK_COINS, balance);
        auto& c = world().create("CoinManager").addComponent<CoinManager>();
        frames(1);
        return c;
    }
    Store& store() { return runtime->store; }
};

TEST_F(CharacterManagerTest, SixCharactersFromTheArtTwoFreeThenEachDearerThanTheLast) {
    const auto characters = buildCharacterTemplates();
    const std::vector<std::string> names = {"Chick", "Cat", "Frog", "Penguin", "Robot", "Dragon"};
    ASSERT_EQ(characters.size(), names.size());
    // Starting from 0 makes the first paid character cost more than nothing, and each later one
    // must cost strictly more than the one before.
    int lastPrice = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Compares addresses: the lookup by key has to give the very template that the builder
        // returned, not an equal one.
        EXPECT_EQ(Resources::current().findTemplate("Characters/" + names[i]), characters[i]);
        const auto* info = characters[i]->getComponent<CharacterInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->characterName, names[i]);
        EXPECT_EQ(info->isFree, i < 2);
        if (i < 2) {
            EXPECT_EQ(info->characterPrice, 0);
            EXPECT_TRUE(info->IsUnlocked());
        } else {
            EXPECT_GT(info->characterPrice, lastPrice);
            // The store is fresh, so no purchase flag can unlock a paid character here.
            EXPECT_FALSE(info->IsUnlocked());
            lastPrice = info->characterPrice;
        }
    }
    // The vectors hold pointers, so equality means that the second call returned the same
    // templates and did not build new ones.
    EXPECT_EQ(buildCharacterTemplates(), characters) << "built once per runtime";
}

// The outline must fit the picture as the cannon draws it: inside the sprite, filling most of it, the right
// way up, and usable as a collider.
TEST_F(CharacterManagerTest, EachOutlineFollowsItsPictureAtTheDrawnSize) {
    // The outlines are read straight from the art's list, so entry i here has to describe
    // character i.
    const auto json = *Resources::current().loadJson("sprites/characters");
    const auto characters = buildCharacterTemplates();
    Log::Capture log;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const GameObject& t = *characters[i];
        SCOPED_TRACE(t.name());
        const Vec2 size = t.getComponent<SpriteRenderer>()->size();
        EXPECT_NEAR(size.x, 1.6f, 1e-5);
        const auto& points = t.getComponent<PolygonCollider>()->points;
        ASSERT_EQ(points.size(), json[i]["outline"].size());
        float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (Vec2 p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Points are relative to the middle of the sprite, so they must lie within half its size
        // on either side: for a width of 1.6, x runs from -0.8 to 0.8.
        EXPECT_GE(minX, -size.x / 2);
        EXPECT_LE(maxX, size.x / 2);
        EXPECT_GE(minY, -size.y / 2);
        EXPECT_LE(maxY, size.y / 2);
        // An outline scaled too small would pass the four checks above. At a width of 1.6 it has
        // to span more than 1.28 units.
        EXPECT_GT(maxX - minX, size.x * 0.8f);
        EXPECT_GT(maxY - minY, size.y * 0.8f);
        // The point nearest the top of the art (smallest y in the file) is the highest in the game.
        std::size_t top = 0;
        for (std::size_t k = 1; k < points.size(); ++k)
            if (json[i]["outline"][k][1].get<float>() < json[i]["outline"][top][1].get<float>()) top = k;
        // In the art y grows downwards and in the game upwards. An outline left upside down could
        // still fit the box, and only this comparison of one matching point would show it.
        EXPECT_FLOAT_EQ(points[top].y, maxY);

        // The bounds are taken from a live copy instead of the template's points, so any part of
        // the outline that did not make it into the collider shows up as a narrower box.
        GameObject& copy = world().instantiate(t, Vec2{0, 0});
        auto bounds = copy.getComponent<PolygonCollider>()->bounds();
        ASSERT_TRUE(bounds.has_value());
        EXPECT_NEAR(bounds->max.x - bounds->min.x, maxX - minX, 0.05f) << "the whole outline takes part";
    }
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
}

// The names in kept are in list order, and warnings is the exact number of log lines the build may
// write.
struct ListCase {
    // Becomes part of the test's name, so it has to be unique in its suite and made only of
    // letters, digits and underscores.
    const char* name;
    const char* json;
    std::vector<std::string> kept;
    int warnings;
};
// GoogleTest finds this by overload and prints the case's name in place of the struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class CharacterList : public CharacterManagerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CharacterList, EntriesThatCannotMakeACharacterAreLeftOut) {
    const ListCase& c = GetParam();
    Log::Capture log;
    // Passing a list builds from it instead of the one that comes with the art.
    const auto characters = buildCharacterTemplates(nlohmann::json::parse(c.json));
    std::vector<std::string> kept;
    for (const GameObject* t : characters) kept.push_back(t->name());
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(int(log.lines.size()), c.warnings);
    // Place is counted among the characters kept, not in the file. In the case with a repeated
    // key, Cat is the third entry but the second one kept, so it is free.
    for (std::size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(characters[i]->getComponent<CharacterInfo>()->isFree, i < 2) << "free and prices go by place";
}

// A valid triangle as JSON text. Adjacent string literals are joined, so it can be dropped between
// two raw strings, and an entry that uses it can only be refused for some other reason.
#define OUTLINE "[[0,0],[256,0],[128,256]]"
// In bad_entries each of the first six entries costs one warning: not an object, no name, an empty
// name, no file, two points only, and a coordinate that is not a number. CHICK is refused because
// names are upper-cased to make keys, so it collides with Chick.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterList,
    ::testing::Values(
        ListCase{"not_a_list", R"({"name": "A"})", {}, 1},
        ListCase{"good_entries_in_order",
                 R"([{"name": "A", "file": "a.svg", "outline": )" OUTLINE R"(},
                     {"name": "B", "file": "b.svg", "outline": )" OUTLINE R"(}])",
                 {"A", "B"}, 2},  // the two art files are missing: placeholders
        ListCase{"bad_entries",
                 R"([3, {"file": "a.svg", "outline": )" OUTLINE R"(},
                     {"name": "", "file": "a.svg", "outline": )" OUTLINE R"(},
                     {"name": "A", "outline": )" OUTLINE R"(},
                     {"name": "A", "file": "a.svg", "outline": [[0,0],[1,1]]},
                     {"name": "A", "file": "a.svg", "outline": [[0,0],[1,1],["x",2]]},
                     {"name": "Chick", "file": "character_0.svg", "outline": )" OUTLINE R"(}])",
                 {"Chick"}, 6},
        ListCase{"names_that_make_the_same_key",
                 R"([{"name": "Chick", "file": "character_0.svg", "outline": )" OUTLINE R"(},
                     {"name": "CHICK", "file": "character_1.svg", "outline": )" OUTLINE R"(},
                     {"name": "Cat", "file": "character_1.svg", "outline": )" OUTLINE R"(}])",
                 {"Chick", "Cat"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });
#undef OUTLINE

struct ChoiceCase {
    const char* name;
    // Fills the store before the manager exists, as an earlier run of the game would have left it.
    std::function<void(Store&)> stored;
    // Index of the character expected on the cannon, which is 0 when the stored value cannot be
    // used.
    std::size_t worn;
    int warnings;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class CharacterChoice : public CharacterManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CharacterChoice, TheCannonWearsTheStoredChoiceOrTheFirstCharacter) {
    const ChoiceCase& c = GetParam();
    c.stored(store());
    // Taken after the case has written its value, so the comparison at the end notices a fallback
    // that overwrites or removes the bad entry.
    const auto before = store().entries();
    Log::Capture log;
    CharacterManager& m = manager();
    EXPECT_EQ(m.SelectedCharacter(), m.characters[c.worn]);
    // The second call also guards the log count: a bad choice costs one line however often it is
    // asked for.
    EXPECT_EQ(m.SelectedCharacter(), m.characters[c.worn]) << "asked at every game";
    EXPECT_EQ(int(log.lines.size()), c.warnings);
    EXPECT_EQ(store().entries(), before) << "the stored choice stays until the player chooses";
}

// There are six characters, so 5 is the last valid index and 6 the first bad one. A value of the
// wrong type is handled like an index out of range: one warning and the first character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterChoice,
    ::testing::Values(
        ChoiceCase{"none_stored", [](Store&) {}, 0, 0},
        ChoiceCase{"a_choice", [](Store& s) { s.setInt(CharacterManager::Selected_Character_Key, 3); }, 3, 0},
        ChoiceCase{"the_last", [](Store& s) { s.setInt(CharacterManager::Selected_Character_Key, 5); }, 5, 0},
        ChoiceCase{"one_past_the_end", [](Store& s) { s.setInt(CharacterManager::Selected_Character_Key, 6); }, 0, 1},
        ChoiceCase{"negative", [](Store& s) { s.setInt(CharacterManager::Selected_Character_Key, -1); }, 0, 1},
        ChoiceCase{"a_string", [](Store& s) { s.setString(CharacterManager::Selected_Character_Key, "Cat"); }, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterManagerTest, AChoiceIsStoredAndAnotherBadOneIsReportedAgain) {
    CharacterManager& m = manager();
    EXPECT_EQ(m.SelectedIndex(), 0);
    m.SetSelectedIndex(4);
    EXPECT_EQ(store().getInt(CharacterManager::Selected_Character_Key), 4);
    EXPECT_EQ(m.SelectedIndex(), 4);
    Log::Capture log;
    // The setter stores any number without checking it; the complaint comes when the character is
    // looked up. Here 9 gives one line, 12 gives another because the bad value changed, and the
    // repeated lookup of 12 adds none, which makes two.
    m.SetSelectedIndex(9);
    m.SelectedCharacter();
    m.SetSelectedIndex(12);
    m.SelectedCharacter();
    m.SelectedCharacter();
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(m.SelectedIndex(), 12) << "read as stored";
}

TEST_F(CharacterManagerTest, WithNoCharactersThereIsNothingToWear) {
    // Made directly, because manager() would fill the list.
    CharacterManager& m = world().create("CharacterManager").addComponent<CharacterManager>();
    EXPECT_EQ(m.SelectedCharacter(), nullptr);
}

struct UnlockCase {
    const char* name;
    bool isFree;
    bool boughtBefore;
    int price;
    int balance;
    // Expected both as the result of Unlock and as the unlocked state afterwards, so a character
    // bought before counts as a success.
    bool unlocks;
    int balanceAfter;
};
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class CharacterUnlock : public CharacterManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(CharacterUnlock, UnlockingPaysOnceWhenTheBalanceCoversThePrice) {
    const UnlockCase& c = GetParam();
    CoinManager& wallet = coins(c.balance);
    // The purchase flag is kept under the upper-cased name, with 1 for bought.
    if (c.boughtBefore) store().setInt("ROBOT", 1);
    GameObject& t = world().createTemplate("Robot");
    auto& info = t.addComponent<CharacterInfo>();
    info.characterName = "Robot";
    info.characterPrice = c.price;
    info.isFree = c.isFree;
    // The template keeps the name "Robot" and only the live copy is upper-cased, yet both must end
    // up at the same flag in the store. The checks on info below cover that.
    CharacterInfo& copy = *world().instantiate(t).getComponent<CharacterInfo>();
    EXPECT_EQ(copy.characterName, "ROBOT") << "a live copy carries the upper-cased name";

    EXPECT_EQ(copy.Unlock(), c.unlocks);
    EXPECT_EQ(wallet.Coins(), c.balanceAfter);
    EXPECT_EQ(copy.IsUnlocked(), c.unlocks);
    EXPECT_EQ(info.IsUnlocked(), c.unlocks) << "the template agrees with its copy";
    // A free character leaves no flag behind, since it needs none to be unlocked.
    EXPECT_EQ(store().getInt("ROBOT"), (c.unlocks && !c.isFree) ? 1 : 0);
    // Repeating the call gives the same answer: an unlocked character succeeds without paying, and
    // one that was too dear is still too dear because the balance did not change.
    EXPECT_EQ(copy.Unlock(), c.unlocks) << "a second try";
    EXPECT_EQ(wallet.Coins(), c.balanceAfter) << "never pays twice";
}

// The free and the bought case hold 5 coins against a price of 100, so they can only succeed
// without paying. Otherwise the balance has to reach the price: 100 leaves 0, 250 leaves 150, and
// 99 is refused and stays 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterUnlock,
    ::testing::Values(UnlockCase{"free", true, false, 100, 5, true, 5},
                      UnlockCase{"bought_before", false, true, 100, 5, true, 5},
                      UnlockCase{"balance_equal_to_the_price", false, false, 100, 100, true, 0},
                      UnlockCase{"balance_above_the_price", false, false, 100, 250, true, 150},
                      UnlockCase{"balance_one_short", false, false, 100, 99, false, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// Made before the runtime, so that the store's connection takes the limit.
class CharacterUnlockCommitTest : public CharacterManagerTest {
protected:
    // GoogleTest calls SetUp once the whole fixture has been constructed, so a plain member is
    // early enough.
    test::CommitLimit limit;
};

// The file refuses every commit after the unlock's first, as a kill right after it would leave the file: the
// flag and the balance got there together.
TEST_F(CharacterUnlockCommitTest, AnUnlockReachesTheFileInOneCommit) {
    CoinManager& wallet = coins(250);
    GameObject& t = world().createTemplate("Robot");
    auto& info = t.addComponent<CharacterInfo>();
    info.characterName = "Robot";
    info.characterPrice = 100;
    CharacterInfo& copy = *world().instantiate(t).getComponent<CharacterInfo>();
    // Set only now, so that the commits made while preparing the wallet and the template do not
    // use up the one that is allowed.
    limit.allow(1);
    ASSERT_TRUE(copy.Unlock());
    // Lifted as soon as Unlock has returned, so the limit bears on the unlock's own commits and
    // not on what follows.
    limit.lift();
    StoreEntries onFile;
    std::string why;
    // Reads the file itself, because the running store would show the flag and the balance even if
    // one of them had never been committed. The balance on file must be 250 - 100 = 150.
    ASSERT_TRUE(StoreFile::readWithoutWriting(runtime->options().saveFolder, onFile, why)) << why;
    EXPECT_EQ(onFile["ROBOT"], StoreValue(1));
    EXPECT_EQ(onFile[std::string(CoinManager::PPK_COINS)], StoreValue(150));
    EXPECT_EQ(wallet.Coins(), 150);
    EXPECT_TRUE(store().written());
}

}  // namespace
}  // namespace nf
