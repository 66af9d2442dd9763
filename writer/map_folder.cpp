/*
 * Chooses the folder a map is written to and later checks that the choice still holds; nothing
 * here creates or removes a folder. prepareMapFolder builds a name from the plan, scans the maps
 * folder for it and lets the user's answers keep or change it, leaving the result in the plan. The
 * list it returns goes to sameFoldersOfThatName, which scans again once the writers' lock is held,
 * because the questions are asked without that lock.
 */
#include "writer/map_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "writer/file_system.h"
#include "writer/name_case.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace fs = std::filesystem;

std::string defaultMapsRoot()
{
#ifdef _WIN32
    return "C:\\Ostvane\\Halcyra\\Multiplayer";
#else
    // A compatibility layer keeps its C: drive in WINEPREFIX, by default ~/.wine.
    fs::path prefix;
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* wine = std::getenv("WINEPREFIX"); wine && *wine) {
        prefix = fs::path(wine);
    } else {
        std::string home;
        if (const char* variable = std::getenv("HOME"); variable && *variable)
            home = variable;
        else if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir && *account->pw_dir)
            home = account->pw_dir;
        if (home.empty())
            throw std::runtime_error(
                "no home folder is known (HOME is not set and the account names none), so there is no "
                "default maps folder; name one with --maps");
        prefix = fs::path(home) / ".wine";
    }
    return utf8Path(prefix / "drive_c" / "Ostvane" / "Halcyra" / "Multiplayer");
#endif
}

std::string withTrailingSeparator(const std::string& folder)
{
    const char separator = static_cast<char>(fs::path::preferred_separator);
    if (!folder.empty() && (folder.back() == separator || folder.back() == '/'))
        return folder;
    return folder + separator;
}

std::string levelFolderName(const std::string& mapName, Integer numPlayers)
{
    std::string cleaned = mapName;
    // Only the space character goes, so "Deep Space" with 4 players becomes vyxDeepSpace4.
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ' '), cleaned.end());
    return "vyx" + cleaned + integerText(numPlayers);
}

std::vector<std::string> prepareMapFolder(MapPlan& plan, FolderQuestions& questions)
{
    // The path holds just the maps folder until the name is settled; the last step appends the
    // name. A throw in between leaves the plan half changed, and writeMap puts the old values
    // back.
    plan.mapFolderPath = withTrailingSeparator(plan.mapsRoot);
    plan.mapFolderName = levelFolderName(plan.mapName, plan.numPlayers);
    const fs::path root = nativePath(plan.mapsRoot);
    char suffixLetter = 'A';

    std::vector<std::string> reused;
    bool scanAgain = true;
    while (scanAgain) {
        scanAgain = false;
        // Agreements given for an earlier name do not count for the new one.
        reused.clear();
        for (const FolderEntry& entry : folderEntries(root)) {
            // The writers' own hidden folders are no level folders.
            if (entry.name.rfind(".kestrune-", 0) == 0)
                continue;
            if (!entry.isFolder || !sameNameIgnoringCase(entry.name, plan.mapFolderName))
                continue;
            const fs::path folder = root / nativePath(entry.name);
            const FolderQuestions::Answer answer = questions.overwriteExisting(entry.name);
            if (answer == FolderQuestions::Answer::Closed)
                throw WriteCancelled{};
            if (answer == FolderQuestions::Answer::Yes) {
                // A link stops the write only on a Yes; a No moves on to another name.
                if (entry.isLink)
                    throw WriteError(folder, "is a link; not replaced");
                reused.push_back(entry.name);
                continue;
            }
            if (suffixLetter > 'Z')
                throw WriteError(folder, "no free folder name is left after the suffix Z");
            // The first No drops the player digit alone, later ones the old letter too:
            // vyxDeepSpace4 becomes vyxDeepSpaceA4, then vyxDeepSpaceB4.
            const std::size_t cut = suffixLetter == 'A' ? 1 : 2;
            plan.mapFolderName = plan.mapFolderName.substr(0, plan.mapFolderName.size() - cut) + suffixLetter +
                                 integerText(plan.numPlayers);
            questions.folderRenamed(plan.mapFolderName);
            ++suffixLetter;
            // Entries already passed were compared with the old name, so the scan starts over.
            scanAgain = true;
            break;
        }
        if (!scanAgain && reused.empty()) {
            // Anything else of that name, a file or a broken link, is in the way;
            // a folder that another writer put there meanwhile is asked about.
            const fs::path folder = root / nativePath(plan.mapFolderName);
            const PathKind kind = pathKind(folder, false);
            if (kind == PathKind::Folder)
                scanAgain = true;
            else if (kind == PathKind::Other)
                throw WriteError(folder, "a file of that name is in the way");
        }
    }
    plan.mapFolderPath = withTrailingSeparator(plan.mapFolderPath + plan.mapFolderName);
    return reused;
}

bool sameFoldersOfThatName(const std::string& mapsRoot, const std::string& folderName,
                           std::vector<std::string> replaced)
{
    const fs::path root = nativePath(mapsRoot);
    std::vector<std::string> found;
    bool inTheWay = false;
    for (const FolderEntry& entry : folderEntries(root)) {
        if (entry.name.rfind(".kestrune-", 0) == 0 || !sameNameIgnoringCase(entry.name, folderName))
            continue;
        // A link or a file counts only under the exact name; prepareMapFolder likewise passes over
        // files whose name differs in case.
        if (entry.isFolder && !entry.isLink)
            found.push_back(entry.name);
        else
            inTheWay = inTheWay || entry.name == folderName;
    }
    // Directory order may differ between scans, so both lists are sorted. The comparison is exact:
    // a folder renamed only in case counts as a change.
    std::sort(found.begin(), found.end());
    std::sort(replaced.begin(), replaced.end());
    return found == replaced && !inTheWay;
}

}  // namespace kestrune
