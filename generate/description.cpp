/*
 * Builds one string; four CR LF pairs in a row leave three empty lines.
 */
#include "generate/description.h"

namespace kestrune {

std::string suggestedDescription(const MapPlan& plan, const std::string& dateText)
{
    return plan.mapName + " [" + std::to_string(plan.numPlayers) + "]\r\n\r\n\r\n\r\n" + dateText;
}

}  // namespace kestrune
