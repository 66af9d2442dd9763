#include "writer/map_writer.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "writer/description_file.h"
#include "writer/distribution_files.h"
#include "writer/level_file.h"
#include "writer/level_folder.h"
#include "writer/map_folder.h"
#include "writer/sphere_files.h"
#include "writer/writer_test_hooks.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// How often the folders of the level folder's name may change between the
// questions and the write before the writer gives up: each change is another
// writer's map under one of the 27 names (no letter, then A to Z), so racing
// writers never use them up, while a folder that keeps changing still ends it.
constexpr int kAttempts = 27;

// Creates the maps folder and its missing parents, each flushed into its parent.
void createMapsRoot(const fs::path& root)
{
    std::vector<fs::path> missing;
    for (fs::path folder = root; !folder.empty() && pathKind(folder) == PathKind::Missing;
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        makeFolder(*it);
        flushFolder(it->parent_path());
    }
}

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
        createMapsRoot(root);
    } catch (const WriteError& failure) {
        message = "Could not create the maps folder " + mapsRoot + ": " + failure.what();
        return false;
    }
    return true;
}

// A written level folder and the writers' lock, kept together while the old
// maps it replaced are removed; the folder goes first, then the lock.
struct Finishing {
    std::unique_ptr<FolderLock> lock;
    std::unique_ptr<LevelFolder> folder;
};

// The questions come first, without the writers' lock; under it, what they
// found is checked again, and asked again should it have changed.
void writeLevelFolder(MapPlan& plan, const std::string& description, FolderQuestions& questions, OldMaps oldMaps,
                      WriteResult& result)
{
    std::vector<std::string>& notes = result.notes;
    const fs::path root = nativePath(plan.mapsRoot);
    for (int attempt = 1;; ++attempt) {
        // Each attempt names the level folder afresh.
        std::vector<std::string> replaced = prepareMapFolder(plan, questions);
        // One writer at a time in a maps folder: another one waits for this
        // one, and whatever a writer that was cut short left is cleared first.
        auto lock = std::make_unique<FolderLock>(root, writerTestHooks().lockPatience,
                                                 [&] { return questions.keepWaiting(plan.mapsRoot); });
        const std::vector<std::string> cleared = clearInterruptedWrites(root);
        notes.insert(notes.end(), cleared.begin(), cleared.end());
        if (!sameFoldersOfThatName(plan.mapsRoot, plan.mapFolderName, replaced)) {
            if (attempt == kAttempts)
                throw WriteError(root / nativePath(plan.mapFolderName),
                                 "other writers keep changing the folders of this name; try again");
            continue;
        }
        // Whatever keeps an old folder from being replaced is found before anything is written.
        for (const std::string& old : replaced)
            if (const std::string problem = removalProblem(root / nativePath(old)); !problem.empty())
                throw WriteError(root / nativePath(old), "cannot be replaced: " + problem);

        auto folder = std::make_unique<LevelFolder>(root, plan.mapFolderName, std::move(replaced));
        writeResourceSphere(plan, *folder);
        writeDistributionFiles(plan, *folder);
        writeMothershipSpheres(plan, *folder);
        writeLevelFile(plan, *folder);
        writeDescriptionFile(description, *folder);
        folder->commit();
        const bool inCopy =
            oldMaps == OldMaps::RemovedAfterExit && lock->passesToCopies() && folder->clearReplacedInCopy();
        if (oldMaps == OldMaps::RemovedNow || (oldMaps == OldMaps::RemovedAfterExit && !inCopy))
            folder->clearReplaced();
        notes.insert(notes.end(), folder->notes().begin(), folder->notes().end());
        if (oldMaps == OldMaps::RemovedLater) {
            auto finishing = std::make_shared<Finishing>(Finishing{std::move(lock), std::move(folder)});
            result.removeReplaced = [finishing] {
                if (finishing->folder)
                    finishing->folder->clearReplaced(false);
                finishing->folder.reset();
                finishing->lock.reset();
            };
        }
        return;
    }
}

}  // namespace

WriteResult writeMap(MapPlan& plan, const std::string& description, FolderQuestions& questions, OldMaps oldMaps)
{
    WriteResult result;
    // The write names the level folder in the plan; a write that fails leaves the old name.
    const std::string folderName = plan.mapFolderName;
    const std::string folderPath = plan.mapFolderPath;
    const auto failed = [&] {
        plan.mapFolderName = folderName;
        plan.mapFolderPath = folderPath;
        result.notes.clear();
        return result;
    };
    try {
        if (!ensureMapsRoot(plan.mapsRoot, questions, result.message))
            return result;
        writeLevelFolder(plan, description, questions, oldMaps, result);
    } catch (const WriteCancelled&) {
        result.cancelled = true;
        return failed();
    } catch (const fs::filesystem_error& error) {
        result.message = "Could not write the map: " + utf8Path(error.path1()) + ": " + error.code().message();
        return failed();
    } catch (const std::exception& error) {
        result.message = "Could not write the map: " + std::string(error.what());
        return failed();
    }
    makeUniverseSizeWhole(plan);
    result.written = true;
    return result;
}

std::string savedMessageText(const MapPlan& plan)
{
    return plan.mapName + " [" + std::to_string(plan.numPlayers) + "]  saved in " + plan.mapFolderPath;
}

}  // namespace kestrune
