#pragma once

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
};

// Names the level folder and writes the whole map into it, replacing an
// existing folder as a whole. Either the map is written and the plan holds
// the folder and the floored sizes, or nothing is changed: no file, no folder
// and no field of the plan. Never throws: every failure is the message.
WriteResult writeMap(MapPlan& plan, const std::string& description, FolderQuestions& questions);

// Where the map was saved: "Deep Space [4]  saved in <folder path>".
std::string savedMessageText(const MapPlan& plan);

}  // namespace kestrune
