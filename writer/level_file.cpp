/*
 * Turns a finished map plan into the text of its level file and hands that to the level folder as
 * one staged file. The text is built as a list of lines, a fixed head, one line for each player
 * and a fixed tail, then joined and added in a single call. Rounding the sizes in the plan is a
 * separate step, and the text comes out the same with or without it, since the sizes are floored
 * again here.
 */
#include "writer/level_file.h"

#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

// Floors rather than rounds to nearest: 79999.9 is written from 79999, and a whole size stays as
// it is.
std::string wholeSizeText(Single size)
{
    return singleText(static_cast<Single>(floor(size)));
}

std::vector<std::string> levelFileLines(const MapPlan& plan)
{
    // The map name and folder name are converted for the text; the background and music names go
    // in as the plan holds them.
    const std::string name = toWindows1252(plan.mapName);
    const std::string players = integerText(plan.numPlayers);
    std::vector<std::string> lines{
        "; MissionMan script, Friday, Mar 16 2001, 2:47:37 AM",
        "; Halcyra and its level formats are the property of Ostvane; this map was made with Kestrune, "
        "which Ostvane neither makes nor endorses.",
        "; Multiplayer Level: " + toWindows1252(plan.mapFolderName),
        "; Info: " + name + " (" + players + ")",
        "",
        "[" + name + " (" + players + ")]",
        "",
        "MissionSphere    -1,?,ResourceSphere,0.0,0.0,0.0,30000.0,0.0," + kResourceSphereFileName + ",?",
    };
    // Players count from 0, so two players name Mothership_0.missphere and Mothership_1.missphere;
    // the names come from the shared helper so that the spelling stays the same wherever it is
    // used.
    for (int i = 0; i < plan.numPlayers; ++i)
        lines.push_back("MissionSphere    " + integerText(i) + ",RACE_SECT,sMothership,0,0,0,30000,0," +
                        mothershipFileName(i) + ",0");
    // The sizes go in the order X, Z, Y, and the music name is a whole line by itself.
    lines.insert(lines.end(), {
                                  "",
                                  "Lighting    " + plan.backgroundName,
                                  "Background    " + plan.backgroundName,
                                  "smDepthCueRadius    50000",
                                  "smDepthCueStartRadius    20000",
                                  "smCircleBorder    90000",
                                  "smZoomMax    400000",
                                  "smZoomMin    40000",
                                  "smInitialDistance    75000",
                                  "smUniverseSizeX    " + wholeSizeText(plan.universeSizeX),
                                  "smUniverseSizeZ    " + wholeSizeText(plan.universeSizeZ),
                                  "smUniverseSizeY    " + wholeSizeText(plan.universeSizeY),
                                  "ExcludeShips    RACE_DERELICT,All",
                                  "ExcludeShips    RACE_KUSHAN,All",
                                  "ExcludeShips    RACE_TAIDAN,All",
                                  "ExcludeShips    RACE_TRADERS,All",
                                  "IncludeShips    RACE_DERELICT,dCrate",
                                  "IncludeShips    RACE_DERELICT,dCrystal0",
                                  "IncludeShips    RACE_DERELICT,dCrystal1",
                                  "IncludeShips    RACE_DERELICT,dSlipgateLarge",
                                  "IncludeShips    RACE_DERELICT,dSlipgateMedium",
                                  "IncludeShips    RACE_DERELICT,dSlipgateSmall",
                                  "ExcludeDerelict    ALL",
                                  plan.musicName,
                              });
    return lines;
}

}  // namespace

void writeLevelFile(const MapPlan& plan, LevelFolder& folder)
{
    // The file name takes the folder name unconverted, unlike the text inside. The file appears
    // under the map's own folder only once the folder is committed; a failed write throws
    // WriteError.
    folder.addFile(levelFileName(plan.mapFolderName), linesText(levelFileLines(plan)));
}

// Changes the plan in place, so code that reads the sizes afterwards sees the values the level
// file states; a second call changes nothing.
void makeUniverseSizeWhole(MapPlan& plan)
{
    plan.universeSizeX = static_cast<Single>(floor(plan.universeSizeX));
    plan.universeSizeY = static_cast<Single>(floor(plan.universeSizeY));
    plan.universeSizeZ = static_cast<Single>(floor(plan.universeSizeZ));
}

}  // namespace kestrune
