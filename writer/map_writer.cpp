#include "writer/map_writer.h"

#include <filesystem>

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
    const PathKind kind = pathKind(root);
    if (kind == PathKind::Folder)
        return true;
    if (kind == PathKind::Other) {
        message = "Could not write the map: " + mapsRoot + " is not a folder.";
        return false;
    }
    if (!questions.createMapsFolder(mapsRoot)) {
        message = "The map was not written: the maps folder " + mapsRoot + " does not exist.";
        return false;
    }
    try {
        makeFolders(root);
    } catch (const WriteError& error) {
        message = "Could not create the maps folder " + mapsRoot + ": " + error.reason();
        return false;
    }
    return true;
}

void writeLevelFolder(MapPlan& plan, const std::string& description, FolderQuestions& questions)
{
    const fs::path root = nativePath(plan.mapsRoot);
    // One writer at a time in a maps folder: another one waits for this one,
    // and whatever a writer that was cut short left is cleared first.
    const FolderLock lock(root, writerTestHooks().lockPatience);
    clearInterruptedWrites(root);

    std::vector<std::string> replaced = prepareMapFolder(plan, questions);
    LevelFolder folder(root, plan.mapFolderName, std::move(replaced));
    writeResourceSphere(plan, folder);
    writeDistributionFiles(plan, folder);
    writeMothershipSpheres(plan, folder);
    writeLevelFile(plan, folder);
    writeDescriptionFile(description, folder);
    folder.commit();
}

}  // namespace

WriteResult writeMap(MapPlan& plan, const std::string& description, FolderQuestions& questions)
{
    WriteResult result;
    MapPlan written = plan;
    try {
        if (!ensureMapsRoot(plan.mapsRoot, questions, result.message))
            return result;
        writeLevelFolder(written, description, questions);
    } catch (const WriteCancelled&) {
        result.cancelled = true;
        return result;
    } catch (const fs::filesystem_error& error) {
        result.message = "Could not write the map: " + utf8Path(error.path1()) + ": " + error.code().message();
        return result;
    } catch (const std::exception& error) {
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
