#include "writer/map_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "writer/level_folder.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace fs = std::filesystem;

std::string overwriteQuestionText(const std::string& folderName)
{
    return "folder " + folderName + " already exists. Overwrite map?";
}

std::string renamedMessageText(const std::string& folderName)
{
    return "Folder name changed to: " + folderName;
}

std::string createMapsFolderQuestionText(const std::string& path)
{
    return "The maps folder " + path + " does not exist. Create it?";
}

std::string defaultMapsRoot()
{
#ifdef _WIN32
    return "C:\\Ostvane\\Halcyra\\Multiplayer";
#else
    const char* home = std::getenv("HOME");
    const fs::path base = home && *home ? fs::path(home) : fs::current_path();
    return utf8Path(base / ".wine" / "drive_c" / "Ostvane" / "Halcyra" / "Multiplayer");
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
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ' '), cleaned.end());
    return "vyx" + cleaned + integerText(numPlayers);
}

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool prepareMapFolder(MapPlan& plan, FolderQuestions& questions)
{
    plan.mapFolderPath = withTrailingSeparator(plan.mapsRoot);
    plan.mapFolderName = levelFolderName(plan.mapName, plan.numPlayers);
    const fs::path root = nativePath(plan.mapsRoot);
    char suffixLetter = 'A';

    bool reuse = false;
    std::string reusedEntry;
    bool scanAgain = true;
    while (scanAgain) {
        scanAgain = false;
        reuse = false;
        std::error_code error;
        fs::directory_iterator entries(root, error);
        if (error)
            throw WriteError(root, error.message());
        for (const fs::directory_entry& entry : entries) {
            std::error_code kindError;
            if (!entry.is_directory(kindError))
                continue;
            const std::string name = utf8Path(entry.path().filename());
            if (lowerCase(name) != lowerCase(plan.mapFolderName))
                continue;
            if (questions.overwriteExisting(plan.mapFolderName)) {
                reuse = true;
                reusedEntry = name;
                continue;
            }
            if (suffixLetter > 'Z')
                throw WriteError(root / entry.path().filename(), "no free folder name is left after the suffix Z");
            const std::size_t cut = suffixLetter == 'A' ? 1 : 2;
            plan.mapFolderName = plan.mapFolderName.substr(0, plan.mapFolderName.size() - cut) + suffixLetter + integerText(plan.numPlayers);
            questions.folderRenamed(plan.mapFolderName);
            ++suffixLetter;
            scanAgain = true;
            break;
        }
    }

    // A reused folder is the one on disk, whatever the case of its name.
    const std::string folderOnDisk = reuse ? reusedEntry : plan.mapFolderName;
    plan.mapFolderPath += folderOnDisk;
    if (!reuse) {
        std::error_code error;
        if (!fs::create_directory(nativePath(plan.mapFolderPath), error))
            throw WriteError(nativePath(plan.mapFolderPath), error ? error.message() : std::string("a file of that name is in the way"));
    }
    plan.mapFolderPath = withTrailingSeparator(plan.mapFolderPath);
    return !reuse;
}

}  // namespace kestrune
