#pragma once

#include <string>

#include "plan/map_plan.h"
#include "writer/folder_questions.h"

namespace kestrune {

// The folder the game reads multiplayer maps from, as a compatibility
// layer's C: drive holds it on this platform.
std::string defaultMapsRoot();

// The maps folder with one separator after it, none added to a root.
std::string withTrailingSeparator(const std::string& folder);

// "vyx", the map name without blanks, the player count.
std::string levelFolderName(const std::string& mapName, Integer numPlayers);

// Names the level folder, asks about an existing one of the same name
// (ignoring case), renames with the suffix letters A to Z on a No, and creates
// it unless it is reused; true when it created the folder. Throws WriteError
// when that cannot be done.
bool prepareMapFolder(MapPlan& plan, FolderQuestions& questions);

}  // namespace kestrune
