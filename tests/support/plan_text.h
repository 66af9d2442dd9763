/*
 * Turns a plan into labelled text through one string stream that small lambdas share: vec, mix,
 * number and pair each write one kind of value, and list writes a named row of items with one of
 * them or with a lambda given on the spot. The labels and their order are set by hand, so a field
 * added to the plan needs its own output here, or two plans that differ only in it give equal
 * text.
 */
#pragma once

#include <sstream>
#include <string>

#include "plan/map_plan.h"

namespace kestrune::test {

// Every field of a plan, one per line, so that two plans compare as a whole
// and a difference shows the field's name.
inline std::string planText(const MapPlan& plan)
{
    std::ostringstream out;
    // Nine significant digits tell any two different 32-bit floats apart. With the stream's
    // default of six, 0.99999994 and 1 would both print as 1.
    out.precision(9);
    const auto vec = [&out](const Vec3& v) { out << '(' << v.x << ' ' << v.y << ' ' << v.z << ')'; };
    // The callback writes to the same stream itself; list adds only the name, the size and a space
    // before each item. An empty list still gives a row, such as "smallCrystals [0]:".
    const auto list = [&out](const char* name, const auto& items, const auto& each) {
        out << name << " [" << items.size() << "]:";
        for (const auto& item : items) {
            out << ' ';
            each(item);
        }
        out << '\n';
    };
    const auto number = [&out](const auto& value) { out << value; };
    const auto mix = [&out](const auto& weights) {
        for (const auto w : weights)
            out << w << ',';
    };
    // endA is written first, so a pair with its two different ends swapped gives different text.
    const auto pair = [&vec, &out](const GatePair& gates) {
        vec(gates.endA);
        out << '-';
        vec(gates.endB);
    };

    out << "mapName " << plan.mapName << "\nnumPlayers " << plan.numPlayers << "\nmapsRoot " << plan.mapsRoot
        << "\nmapFolderName " << plan.mapFolderName << "\nmapFolderPath " << plan.mapFolderPath << "\nuniverseSize "
        << plan.universeSizeX << ' ' << plan.universeSizeY << ' ' << plan.universeSizeZ << "\nverticalSpread "
        << plan.verticalSpread << "\nedgeMargin " << plan.edgeMargin << "\npiApprox " << plan.piApprox
        << "\nplayerAngleStep " << plan.playerAngleStep << '\n';
    list("startPositions", plan.startPositions, [&](const StartPosition& s) {
        out << s.x << ' ' << s.y << ' ' << s.z << ' ' << s.heading << " {";
        for (const auto& type : s.shipTypes)
            out << type << ',';
        out << "} {";
        mix(s.shipCounts);
        out << '}';
    });
    out << "numStartShipTypes " << plan.numStartShipTypes << "\nRUs " << plan.totalRUs << ' ' << plan.asteroidRUs << ' '
        << plan.dustRUs << "\npockets " << plan.numAsteroidPockets << ' ' << plan.numDustPockets << "\nsizeClasses "
        << plan.asteroidSizeClass << ' ' << plan.dustSizeClass << "\npocketSets " << plan.numAsteroidPocketSets << ' '
        << plan.numDustPocketSets << "\ncenterPockets " << plan.numCenterAsteroidPockets << ' '
        << plan.numCenterDustPockets << '\n';
    list("asteroidSetGroups", plan.asteroidSetGroups, number);
    list("dustSetGroups", plan.dustSetGroups, number);
    // The positions follow "at" with no count and no spaces: weights 1 and 2, radius 500, 8 rocks
    // and one position give "1,2, 500 8 at(1 2 3)".
    list("asteroidPockets", plan.asteroidPockets, [&](const AsteroidPocket& p) {
        mix(p.mix);
        out << ' ' << p.radius << ' ' << p.rocks << " at";
        for (const Vec3& v : p.positions)
            vec(v);
    });
    list("dustPockets", plan.dustPockets, [&](const DustPocket& p) {
        mix(p.mix);
        out << ' ' << p.radius << ' ' << p.clouds << " at";
        for (const Vec3& v : p.positions)
            vec(v);
    });
    list("asteroidPocketTypes", plan.asteroidPocketTypes, [&](const AsteroidPocketType& t) {
        mix(t.mix);
        out << ' ' << t.radius << ' ' << t.rocks << ' ' << t.groups;
    });
    list("dustPocketTypes", plan.dustPocketTypes, [&](const DustPocketType& t) {
        mix(t.mix);
        out << ' ' << t.radius << ' ' << t.clouds << ' ' << t.groups;
    });
    out << "centerAsteroid ";
    mix(plan.centerAsteroidMix);
    out << ' ' << plan.centerAsteroidRocks << ' ' << plan.centerAsteroidRadius << "\ncenterDust ";
    mix(plan.centerDustMix);
    out << ' ' << plan.centerDustClouds << ' ' << plan.centerDustRadius << '\n';
    list("startPatchRocks", plan.startPatchRocks, number);
    list("startPatchCenters", plan.startPatchCenters, vec);
    out << "crystals " << plan.numLargeCrystals << ' ' << plan.numSmallCrystals << '\n';
    list("largeCrystals", plan.largeCrystals, vec);
    list("smallCrystals", plan.smallCrystals, vec);
    // These counts are fields apart from the gate lists below, so a count that disagrees with its
    // list's size shows in the text too.
    out << "gatePairs " << plan.numLargeGatePairs << ' ' << plan.numMediumGatePairs << ' ' << plan.numSmallGatePairs
        << '\n';
    list("largeGates", plan.largeGates, pair);
    list("mediumGates", plan.mediumGates, pair);
    list("smallGates", plan.smallGates, pair);
    out << "backgroundName " << plan.backgroundName << "\nmusicName " << plan.musicName << '\n';
    return out.str();
}

}  // namespace kestrune::test
