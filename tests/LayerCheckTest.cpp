// The folder layering of the README's folder map, checked by tools/check-layers: the tree as it stands, and a
// small tree of each kind of fault, so that a checker that lets everything through fails here too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/ShellRun.h"
#include "tests/TempFolder.h"

namespace nf {
namespace {

// The asset folder must sit directly in the source root, and its path must not end in a slash:
// parent_path() would then only strip the slash and leave the asset folder itself.
const std::filesystem::path sourceTree = std::filesystem::path(NUMBERFALL_SOURCE_ASSETS).parent_path();

test::ShellRun checkLayers(const std::filesystem::path& root, const std::filesystem::path& scratch) {
    // The quotes keep a root with spaces in it one shell word.
    return test::runShell((sourceTree / "tools" / "check-layers").string() + " '" + root.string() + "'",
                          scratch / "check-layers.txt", test::ErrorStream::Dropped);
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // checker runs.
    std::ofstream(file) << text;
}

TEST(LayerCheck, TheTreeKeepsItsLayers) {
    test::TempFolder scratch;
    // The output goes to a scratch folder, so the test writes nothing into the source tree.
    const test::ShellRun r = checkLayers(sourceTree, scratch.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(LayerCheck, AnIncludeUpTheLayersOrACycleFails) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int status;
        std::string out;
    };
    const std::string up = "#include \"screens/UIManager.h\"\n";
    // Outputs are compared whole, line numbers included: `up` follows one include in the second
    // case, hence ":2:". In the last case both files include each other, yet only merge/ is
    // reported, since items/ may include merge/ but not the reverse.
    const Case cases[] = {
        {"downwards and within a folder",
         {{"screens/UIManager.h", "#include <vector>\n#include \"services/CoinManager.h\"\n#include \"screens/A.h\"\n"},
          {"services/CoinManager.h", "#include \"engine/Log.h\"\n"},
          {"tests/T.cpp", "#include \"app/Game.h\"\n"}},
         0,
         ""},
        {"a service reaching a screen",
         {{"services/CoinManager.cpp", "#include <string>\n" + up}},
         1,
         "services/CoinManager.cpp:2: services/ includes screens/\n"},
        {"the engine including game code, in a subfolder",
         {{"engine/ui/Canvas.h", "  #  include \"core/Session.h\"\n"}},
         1,
         "engine/ui/Canvas.h:1: engine/ includes core/\n"},
        {"two folders including each other",
         {{"merge/GameController.h", "#include \"items/ItemGame.h\"\n"}, {"items/ItemGame.h", "#include \"merge/Utils.h\"\n"}},
         1,
         "merge/GameController.h:1: merge/ includes items/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tree;
        for (const auto& [file, text] : c.files) write(tree.path() / file, text);
        // The made-up tree doubles as scratch: check-layers.txt lands at its root, beside the
        // layer folders, and goes with them.
        const test::ShellRun r = checkLayers(tree.path(), tree.path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
}  // namespace nf
