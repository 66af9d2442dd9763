#pragma once

#include <string>

namespace kestrune {

// What the writer asks while it names and makes the level folder. The wizard
// answers with message boxes, the headless maker from its options.
class FolderQuestions {
public:
    // Closed: the question was put away without an answer, and nothing is written.
    enum class Answer { Yes, No, Closed };

    virtual ~FolderQuestions() = default;
    // A folder of the level folder's name exists: reuse it (Yes) or rename (No)?
    virtual Answer overwriteExisting(const std::string& folderName) = 0;
    // After a No: the new name of the level folder.
    virtual void folderRenamed(const std::string& folderName) = 0;
    // The maps folder does not exist: create it with its parents?
    virtual bool createMapsFolder(const std::string& path) = 0;
    // Another writer is writing into the maps folder, and this one waits for
    // it: called about every 20 ms while it waits. False stops the wait,
    // and nothing is written.
    virtual bool keepWaiting(const std::string& mapsFolder)
    {
        (void)mapsFolder;
        return true;
    }
};

// The texts of the questions above.
inline std::string overwriteQuestionText(const std::string& folderName)
{
    return "folder " + folderName + " already exists. Overwrite map?";
}
inline std::string renamedMessageText(const std::string& folderName)
{
    return "Folder name changed to: " + folderName;
}
inline std::string waitingText(const std::string& mapsFolder)
{
    return "Waiting for another Kestrune that is writing a map into " + mapsFolder + " ...";
}
inline std::string createMapsFolderQuestionText(const std::string& path)
{
    return "The maps folder " + path + " does not exist. Create it?";
}

}  // namespace kestrune
