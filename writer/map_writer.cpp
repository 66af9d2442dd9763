#include "writer/map_writer.h"

#include <filesystem>
#include <system_error>

#include "writer/description_file.h"
#include "writer/distribution_files.h"
#include "writer/level_file.h"
#include "writer/level_folder.h"
#include "writer/map_folder.h"
#include "writer/sphere_files.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// A missing maps folder is offered for creation; a refusal writes nothing.
bool ensureMapsRoot(const std::string& mapsRoot, FolderQuestions& questions, std::string& message)
{
    const fs::path root = nativePath(mapsRoot);
    std::error_code error;
    if (fs::is_directory(root, error))
        return true;
    if (fs::exists(root, error)) {
        message = "Could not write the map: " + mapsRoot + " is not a folder.";
        return false;
    }
    if (!questions.createMapsFolder(mapsRoot)) {
        message = "The map was not written: the maps folder " + mapsRoot + " does not exist.";
        return false;
    }
    fs::create_directories(root, error);
    if (error) {
        message = "Could not create the maps folder " + mapsRoot + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace

WriteResult writeMap(MapPlan& plan, const std::string& description, FolderQuestions& questions)
{
    WriteResult result;
    if (!ensureMapsRoot(plan.mapsRoot, questions, result.message))
        return result;

    MapPlan written = plan;
    bool createdFolder = false;
    try {
        createdFolder = prepareMapFolder(written, questions);
        LevelFolder folder(nativePath(written.mapFolderPath));
        writeResourceSphere(written, folder);
        writeDistributionFiles(written, folder);
        writeMothershipSpheres(written, folder);
        writeLevelFile(written, folder);
        writeDescriptionFile(description, folder);
        folder.commit();
    } catch (const WriteError& error) {
        // A folder made for this map goes again; it is empty once the staged files are gone.
        if (createdFolder) {
            std::error_code ignored;
            fs::remove(nativePath(written.mapFolderPath), ignored);
        }
        result.message = "Could not write the map: " + std::string(error.what());
        return result;
    }
    plan = written;
    result.written = true;
    return result;
}

std::string savedMessageText(const MapPlan& plan)
{
    return plan.mapName + " [" + std::to_string(plan.numPlayers) + "]  saved in " + plan.mapFolderPath;
}

}  // namespace kestrune
