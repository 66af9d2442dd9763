#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plan/map_plan.h"
#include "writer/folder_questions.h"

namespace kestrune {

struct WriteResult {
    bool written = false;
    // When nothing was written: what failed, naming the path and the reason.
    std::string message;
    // Nothing was written because the user closed a question unanswered;
    // there is no message then.
    bool cancelled = false;
    // When the map was written: what the user should know besides, such as
    // an old folder that could not be removed.
    std::vector<std::string> notes = {};
    // With OldMaps::RemovedLater: removes the old maps the write replaced,
    // holding the writers' lock until it is done, on any thread; empty when
    // there are none. Destroyed unrun, it removes them then. A folder it
    // cannot remove is named by the next write.
    std::function<void()> removeReplaced = {};
};

// When an overwrite removes the old map: before writeMap returns; when the
// caller runs WriteResult::removeReplaced, off the user's wait; or after the
// caller's exit, by a copy of the process that holds the writers' lock until
// it is done (for a process with no other threads that ends soon after the
// write; where no copy can be made, Windows for one, as RemovedNow).
enum class OldMaps { RemovedNow, RemovedLater, RemovedAfterExit };

// Names the level folder and writes the whole map into it, replacing an
// existing folder as a whole. Either the map is written and the plan holds
// the folder and the floored sizes, or nothing is changed: no file, no folder
// and no field of the plan. Never throws: every failure is the message.
WriteResult writeMap(MapPlan& plan, const std::string& description, FolderQuestions& questions,
                     OldMaps oldMaps = OldMaps::RemovedNow);

// Where the map was saved: "Deep Space [4]  saved in <folder path>".
std::string savedMessageText(const MapPlan& plan);

}  // namespace kestrune
