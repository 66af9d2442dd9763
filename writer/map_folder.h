#pragma once

#include <string>
#include <vector>

#include "plan/map_plan.h"
#include "writer/folder_questions.h"

namespace kestrune {

// The folder the game reads multiplayer maps from, as a compatibility
// layer's C: drive holds it on this platform: under WINEPREFIX when set,
// else under the home folder's .wine. Throws std::runtime_error when no home
// folder is known.
std::string defaultMapsRoot();

// The maps folder with one separator after it, none added to a root.
std::string withTrailingSeparator(const std::string& folder);

// "vyx", the map name without blanks, the player count.
std::string levelFolderName(const std::string& mapName, Integer numPlayers);

// Names the level folder, asks about each existing one of the same name
// (ignoring case), naming it as it is on disk, and renames with the suffix letters A to Z on a No. Gives
// the existing folders, as named on disk, that the user agreed to overwrite;
// none for a new folder. Creates nothing. Throws WriteError when a folder
// cannot be read, a link would be overwritten, or no name is left, and
// WriteCancelled when a question was closed without an answer.
struct WriteCancelled {};

std::vector<std::string> prepareMapFolder(MapPlan& plan, FolderQuestions& questions);

// Whether the folders of the level folder's name (ignoring case) are still
// those prepareMapFolder found, and nothing else of its name is in the way:
// what the answers were given for still holds.
bool sameFoldersOfThatName(const std::string& mapsRoot, const std::string& folderName,
                           std::vector<std::string> replaced);

}  // namespace kestrune
