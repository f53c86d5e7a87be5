// The state dump against the README's table of its fields: on each scene the dump has exactly the fields the
// table lists for every scene and for that scene, no more and no fewer, and a few of them hold what they say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "content/Scenes.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "services/CoinManager.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

const std::filesystem::path readme = std::filesystem::path(NUMBERFALL_SOURCE_ASSETS).parent_path() / "README.md";

// The table after the line that opens the dump's paragraph: its fields by the "where" of their row.
std::map<std::string, std::set<std::string>> documentedFields() {
    std::ifstream in(readme);
    std::string line;
    // rfind with position 0 matches only at the start of a line. A README that cannot be opened
    // ends both loops at once and gives an empty map, which the first test reports by its
    // assertion on "every scene".
    while (std::getline(in, line) && line.rfind("`dump` writes one JSON object", 0) != 0) {
    }
    std::map<std::string, std::set<std::string>> fields;
    bool inTable = false;
    while (std::getline(in, line)) {
        // Rows of fields start with a bar, a space and a backtick. The heading and the rule under
        // it do not, so they are passed over before the first row; after it, any other line ends
        // the table.
        if (line.rfind("| `", 0) != 0) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the names cell 0 and the place cell 1: "| x | game scene
        // | text |" splits into " x ", " game scene " and " text ".
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 3) continue;
        std::string where = cells[1];
        where = where.substr(where.find_first_not_of(' '), where.find_last_not_of(' ') - where.find_first_not_of(' ') + 1);
        const std::string& names = cells[0];
        // One cell can name several fields, each in its own pair of backticks. Moving open to the
        // closing one makes the next search start after the pair, so the text between two names is
        // not taken for a name.
        for (std::size_t open = names.find('`'); open != std::string::npos; open = names.find('`', open + 1)) {
            const std::size_t close = names.find('`', open + 1);
            fields[where].insert(names.substr(open + 1, close - open - 1));
            open = close;
        }
    }
    return fields;
}

// Takes the top level only: keys inside an object such as "upgrade" are not compared with the
// table.
std::set<std::string> keysOf(const nlohmann::json& j) {
    std::set<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.insert(key);
    return keys;
}

class DumpFields : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        registerScenes(world());
    }
    nlohmann::json dumpOf(const std::string& scene) {
        world().loadSceneNow(scene);
        // Two frames let the scene's first-frame hooks run, so the dump shows a scene that has
        // prepared itself.
        frames(2);
        return dumpState(*runtime);
    }
};

TEST_F(DumpFields, EachSceneDumpsExactlyTheFieldsTheReadmeLists) {
    const auto documented = documentedFields();
    ASSERT_TRUE(documented.contains("every scene")) << "no table of the dump's fields in " << readme;
    // A misspelt place would land in a set that no scene looks up and show only as fields missing
    // from the table; the loop below names the wrong word itself.
    const std::set<std::string> wheres = {"every scene", "game scene", "upgrade screen", "character screen"};
    for (const auto& [where, names] : documented) EXPECT_TRUE(wheres.contains(where)) << "a row says where: " << where;
    struct Case {
        const char* scene;
        const char* where;
    };
    for (const Case& c : {Case{"Gameplay", "game scene"}, Case{"Upgrade", "upgrade screen"},
                          Case{"Character", "character screen"}}) {
        SCOPED_TRACE(c.scene);
        // A copy, so that one scene's own names do not carry over into the next case.
        std::set<std::string> expected = documented.at("every scene");
        if (documented.contains(c.where)) expected.insert(documented.at(c.where).begin(), documented.at(c.where).end());
        const nlohmann::json dump = dumpOf(c.scene);
        const std::set<std::string> dumped = keysOf(dump);
        for (const std::string& name : expected) EXPECT_TRUE(dumped.contains(name)) << "documented, not dumped: " << name;
        for (const std::string& name : dumped) EXPECT_TRUE(expected.contains(name)) << "dumped, not documented: " << name;
        EXPECT_EQ(dump["scene"], c.scene);
        EXPECT_EQ(dump["frame"], runtime->clock.frame);
        EXPECT_EQ(dump["paused"], false);
        EXPECT_EQ(dump["coins"], ZuvedeviRarav::CoinManager::Instance->Coins());
        EXPECT_EQ(dump["rewardCoinsPending"], 0);
        EXPECT_EQ(dump["selectedCharacter"], 0);
    }
}

TEST_F(DumpFields, TheFieldsHoldWhatTheReadmeSays) {
    // Stored before the scenes load, so that they start from these values; 37, 12 and 3 come back
    // in the checks below.
    runtime->store.setInt("TIDEWELL_COINS", 37);
    runtime->store.setInt("BESTSCORE", 12);
    runtime->store.setInt("SS_LEVEL_KEY", 3);
    nlohmann::json game = dumpOf("Gameplay");
    EXPECT_EQ(game["gameState"], "Prepare");
    EXPECT_EQ(game["playerState"], "Prepare");
    EXPECT_EQ(game["coins"], 37);
    EXPECT_EQ(game["score"], 0);
    EXPECT_EQ(game["bestScore"], 12);
    EXPECT_EQ(game["fallingSpeed"], GameManager::Instance->currentBallFallingSpeed);
    EXPECT_EQ(game["dailyRewardText"], "Grap");
    EXPECT_EQ(game["dailyRewardReady"], true);
    EXPECT_EQ(game["clickGetWeaponCount"], 0);
    EXPECT_EQ(game["board"].size(), GameController::instance->SlotDictionary().size());
    // Whole objects are compared, so an empty slot must have exactly these two keys; one more
    // would fail.
    EXPECT_EQ(game["board"][0], (nlohmann::json{{"id", 0}, {"state", "Empty"}}));
    nlohmann::json upgrade = dumpOf("Upgrade");
    EXPECT_EQ(upgrade["upgrade"]["ssLevel"], 3);
    EXPECT_EQ(upgrade["upgrade"]["ssPrice"], 20);
    EXPECT_EQ(upgrade["upgrade"]["bpLevel"], 1);
    EXPECT_EQ(upgrade["upgrade"]["bpPrice"], 5);
    EXPECT_EQ(upgrade["upgrade"]["ssUsable"], true);
    // A missing key would read as null here, which is not an empty array, so the field has to be
    // present on this screen too.
    EXPECT_EQ(upgrade["board"], nlohmann::json::array());
    nlohmann::json characters = dumpOf("Character");
    EXPECT_EQ(characters["characters"]["current"], 0);
    EXPECT_EQ(characters["characters"]["selectedIndex"], 0);
    EXPECT_EQ(characters["selectButon"]["shown"], true);
    EXPECT_EQ(characters["unlockButton"]["shown"], false);
}

}  // namespace
}  // namespace nf
