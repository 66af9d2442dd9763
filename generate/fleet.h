#pragma once

#include <string>
#include <vector>

#include "plan/map_plan.h"

namespace kestrune {

struct ShipType {
    const char* identifier;
    Single weight;
    Integer maximumCount;
};

// The 23 ship types in catalogue order.
const std::vector<ShipType>& shipCatalogue();
// The catalogue entry of an identifier, or nullptr.
const ShipType* findShipType(const std::string& identifier);

struct FleetEntry {
    std::string shipType;
    Integer count = 0;
};

// Gives every player the same fleet list.
void setFleet(MapPlan& plan, const std::vector<FleetEntry>& fleet);

// One to five distinct types, each picked with a chance that grows with its
// weight, each with a count up to its maximum. Continues the earlier draws.
void chooseRandomFleet(MapPlan& plan);

}  // namespace kestrune
