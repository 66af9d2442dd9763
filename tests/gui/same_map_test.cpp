/*
 * Puts four sets of choices through two routes, the wizard's windows and the arguments of
 * runMaker, and compares the folder trees that come out. Both routes get the same map name, the
 * same "3" and the same seed, so a difference can only come from how the choices are turned into a
 * map. The wizard writes to the fixture's maps folder, which all walks share, while the maker gets
 * a fresh temporary one for each walk.
 */
#include <sstream>
#include <string>
#include <vector>

#include "cli/maker.h"
#include "gui_fixture.h"
#include "support/folder_tree.h"

namespace kestrune::test {
namespace {

// The wizard driven through its windows and the maker given the same seed
// and the same choices write the same level folder, byte for byte.
class SameMap : public GuiTest {
protected:
    static FolderTree levelFolders(const std::filesystem::path& maps)
    {
        FolderTree tree = folderTree(maps);
        // rfind from position 0 can only match at the very start, so this drops entries by prefix
        // and keeps a name that merely contains the text.
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind(".kestrune-", 0) == 0; });
        return tree;
    }
};

struct Walk {
    const char* name;
    // Steps 1 to 6 each as GuiTest::doStep takes them; step 7 is the dialog.
    const char* steps;
    // Has to state the same choices as steps. A step done with R may be left out, as step 3 is in
    // "DNRNRD", or asked for by name, as its gates are.
    std::vector<std::string> makerOptions;
};

TEST_F(SameMap, TheWizardAndTheMakerWriteTheSameFolder)
{
    const Walk walks[] = {
        {"all Randomize", "RRRRRR", {}},
        {"every dialog at its defaults",
         "DDDDDD",
         {"--size", "135000,30000,100", "--ships", "none", "--resources", "auto:200000:0:1:1:mix:mix", "--crystals",
          "0,0", "--gates", "0,0,0", "--background", "1", "--music", "1"}},
        {"a mix with None",
         "DNRNRD",
         {"--size", "135000,30000,100", "--ships", "none", "--crystals", "none", "--gates", "random", "--background",
          "1", "--music", "1"}},
        {"None where there is one", "RNRNNR", {"--ships", "none", "--crystals", "none", "--gates", "none"}},
    };
    std::uint64_t seed = 4100;
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // Raised before use, so the walks run with seeds 4101 to 4104. The seed is also part of
        // the folder name, which keeps the walks apart in the shared maps folder.
        ++seed;
        const std::string wizardFolder = "Twin Walk " + std::to_string(seed);
        m_main->setSeedSource([seed] { return seed; });
        ASSERT_NE(startMap(QString::fromStdString(wizardFolder), QStringLiteral("3")), nullptr);
        for (int step = 1; step <= 6; ++step)
            doStep(step, walk.steps[step - 1]);
        doStep(7, 'D');
        click(QStringLiteral("cmdMakeMap"));
        settle();
        ASSERT_EQ(wizard(), nullptr) << "the wizard did not write its map";

        TempFolder makerMaps;
        std::vector<std::string> arguments{wizardFolder,         "3",      "--seed",
                                           std::to_string(seed), "--maps", makerMaps.path().string()};
        arguments.insert(arguments.end(), walk.makerOptions.begin(), walk.makerOptions.end());
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runMaker(arguments, out, err), 0) << err.str();

        FolderTree wizardTree = levelFolders(m_maps.path());
        const FolderTree makerTree = levelFolders(makerMaps.path());
        // Earlier walks' folders stay in the wizard's maps folder.
        std::erase_if(wizardTree, [&](const auto& entry) { return !makerTree.contains(entry.first); });
        // The wizard's tree was just cut down to the paths the maker wrote. Had the maker written
        // nothing, both trees would be empty and compare equal.
        ASSERT_FALSE(makerTree.empty());
        EXPECT_EQ(wizardTree, makerTree);
    }
}

}  // namespace
}  // namespace kestrune::test
