#include "writer/sphere_files.h"

#include "plan/pocket_kinds.h"
#include "writer/level_file_names.h"
#include "writer/text_forms.h"

namespace kestrune {

namespace {

// The longest line of a sphere file is about 110 bytes.
constexpr std::size_t kLineRoom = 128;

// The resource sphere of the largest map is some 2 MB: its text goes to its
// file in parts of about this size, so that it never sits in memory whole.
constexpr std::size_t kPartSize = std::size_t{64} << 10;

// Text for a file made in parts: lines are appended to text(), and each
// finished line passes the text on to the file once it holds a part.
class PartText {
public:
    explicit PartText(const LevelFolder::PartWriter& write)
        : m_write(write)
    {
        m_text.reserve(kPartSize + kLineRoom);
    }
    std::string& text() { return m_text; }
    void lineDone()
    {
        if (m_text.size() >= kPartSize)
            passOn();
    }
    void passOn()
    {
        m_write(m_text);
        m_text.clear();
    }

private:
    const LevelFolder::PartWriter& m_write;
    std::string m_text;
};

void appendPosition(std::string& out, const Vec3& p)
{
    appendCoord(out, p.x);
    out += ',';
    appendCoord(out, p.y);
    out += ',';
    appendCoord(out, p.z);
    out += ',';
}

// Every pocket of every set of one kind, when the kind has pockets at all.
// Set i holds its groups times the players, or the centre set its own entry.
template <typename Kind>
void appendPockets(PartText& part, const MapPlan& plan, const Kind& kind, const char* object,
                   std::string (*distributionFileName)(int))
{
    std::string& out = part.text();
    if (kind.numPockets == 0)
        return;
    for (int i = 1; i <= kind.numSets; ++i) {
        const auto& set = kind.pockets.at(i);
        const bool centerSet = isCenterSet(kind, static_cast<std::size_t>(i));
        const int pockets = centerSet ? kind.setGroups.at(i) : kind.setGroups.at(i) * plan.numPlayers;
        // What follows the position is the same for every pocket of the set.
        std::string rest = "Sphere," + distributionFileName(i) + ",";
        appendInteger(rest, countPerPocket(set));
        rest += ',';
        appendCoord(rest, set.radius);
        rest += ",0,0,0,0,0\r\n";
        for (int j = 1; j <= pockets; ++j) {
            out += "Resources    ";
            out += object;
            out += ',';
            appendPosition(out, set.positions.at(j));
            out += rest;
            part.lineDone();
        }
    }
}

void appendCrystals(PartText& part, const OneBased<Vec3>& crystals, int count, const char* type)
{
    std::string& out = part.text();
    for (int i = 1; i <= count; ++i) {
        out += "Ships     ,";
        appendPosition(out, crystals.at(i));
        out += "0,RACE_DERELICT,";
        out += type;
        out += ",1,NULL_FORMATION|?|?,0,?\r\n";
        part.lineDone();
    }
}

void appendGates(PartText& part, const OneBased<GatePair>& gates, int count, const char* type)
{
    std::string& out = part.text();
    for (int i = 1; i <= count; ++i)
        for (const auto& [end, which] :
             {std::pair{&gates.at(i).endA, "1/2,0,"}, std::pair{&gates.at(i).endB, "2/2,0,"}}) {
            out += "Slipgate    ,";
            appendPosition(out, *end);
            out += which;
            out += type;
            out += "\r\n";
            part.lineDone();
        }
}

void writeResourceSphereText(const MapPlan& plan, const LevelFolder::PartWriter& write)
{
    PartText part(write);
    appendPockets(part, plan, asteroidFields(plan), "Asteroid", asteroidDistributionFileName);
    appendPockets(part, plan, dustFields(plan), "DustCloud", dustDistributionFileName);
    appendCrystals(part, plan.largeCrystals, plan.numLargeCrystals, "dCrystal1");
    appendCrystals(part, plan.smallCrystals, plan.numSmallCrystals, "dCrystal0");
    appendGates(part, plan.largeGates, plan.numLargeGatePairs, "dSlipgateLarge");
    appendGates(part, plan.mediumGates, plan.numMediumGatePairs, "dSlipgateMedium");
    appendGates(part, plan.smallGates, plan.numSmallGatePairs, "dSlipgateSmall");
    std::string& out = part.text();
    for (int k = 1; k <= kStartPatchClasses; ++k) {
        const Integer rocks = plan.startPatchRocks.at(k);
        if (rocks == 0)
            continue;
        for (int p = 0; p < plan.numPlayers; ++p) {
            out += "Resources    Asteroid,";
            appendPosition(out, plan.startPatchCenters.at(static_cast<std::size_t>(p)));
            out += "Sphere," + startPatchDistributionFileName(k) + ",";
            appendInteger(out, rocks);
            out += ",3000,0,0,0,0,0\r\n";
            part.lineDone();
        }
    }
    part.passOn();
}

std::string mothershipSphereText(const MapPlan& plan, int player)
{
    const StartPosition& start = plan.startPositions.at(static_cast<std::size_t>(player));
    std::string placed = "Ships     ,";
    appendPosition(placed, {start.x, start.y, start.z});
    appendCoord(placed, start.heading);
    placed += ',';
    std::string out;
    out.reserve(static_cast<std::size_t>(plan.numStartShipTypes + 1) * kLineRoom);
    out += placed + "RACE_SECT,sMothership,1,NULL_FORMATION|?|?,0,?\r\n";
    for (int j = 0; j < plan.numStartShipTypes; ++j) {
        const std::string& type = start.shipTypes.at(static_cast<std::size_t>(j));
        out += placed;
        out += !type.empty() && type.front() == 's' ? "RACE_SECT," : "RACE_BEAST,";
        out += type;
        out += ',';
        appendInteger(out, start.shipCounts.at(static_cast<std::size_t>(j)));
        out += ",PARADE_FORMATION|?|?,0,?\r\n";
    }
    return out;
}

}  // namespace

void writeResourceSphere(const MapPlan& plan, LevelFolder& folder)
{
    folder.addFileInParts(kResourceSphereFileName,
                          [&](const LevelFolder::PartWriter& write) { writeResourceSphereText(plan, write); });
}

void writeMothershipSpheres(const MapPlan& plan, LevelFolder& folder)
{
    for (int p = 0; p < plan.numPlayers; ++p)
        folder.addFile(mothershipFileName(p), mothershipSphereText(plan, p));
}

}  // namespace kestrune
