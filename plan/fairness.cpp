/*
 * Measures what each player of a map finds around their start and turns the result into a text
 * table. For each player, fairnessTable walks the placed pockets, crystals and gate ends, keeps
 * the smallest distance to each kind and adds up the RUs of the pockets that lie near enough, with
 * pocketRUs giving the worth of one pocket. fairnessText works from those rows alone and does not
 * look at the plan again.
 */
#include "plan/fairness.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "plan/placed_objects.h"

namespace kestrune {

namespace {

// Takes the average RUs of one item, weighted by the mix, times the number of items. With weights
// 1 and 3 for types worth 100 and 200 RUs, 8 items give 8 * 700 / 4 = 1400.
template <std::size_t N>
double sharedOut(const std::array<Integer, N>& mix, const std::array<int, N>& typeRUs, Integer count)
{
    const double weights = std::accumulate(mix.begin(), mix.end(), 0.0);
    // Weights that add up to zero would divide by zero below.
    if (weights <= 0)
        return 0;
    double perItem = 0;
    for (std::size_t k = 0; k < N; ++k)
        perItem += mix[k] * double(typeRUs[k]);
    return count * perItem / weights;
}

double distance(const StartPosition& start, const Vec3& point)
{
    return std::hypot(double(point.x) - start.x, double(point.y) - start.y, double(point.z) - start.z);
}

void keepNearest(std::optional<double>& nearest, double candidate)
{
    if (!nearest || candidate < *nearest)
        nearest = candidate;
}

// Rounds to the nearest whole number, halves away from zero. An RU total comes in as a plain
// double and so always has a value; only a missing distance shows as "-".
std::string wholeNumber(std::optional<double> value)
{
    return value ? std::to_string(std::llround(*value)) : std::string("-");
}

}  // namespace

double pocketRUs(const AsteroidPocket& set)
{
    return sharedOut(set.mix, kAsteroidTypeRUs, set.rocks);
}

double pocketRUs(const DustPocket& set)
{
    return sharedOut(set.mix, kDustTypeRUs, set.clouds);
}

std::vector<PlayerFairness> fairnessTable(const MapPlan& plan)
{
    std::vector<PlayerFairness> table;
    // A negative player count is raised to 0 before the cast, which would otherwise make it huge
    // and let every start position through.
    const std::size_t players = std::min<std::size_t>(plan.startPositions.size(),
                                                      static_cast<std::size_t>(std::max<Integer>(plan.numPlayers, 0)));
    const double nearLimit = kNearShare * plan.universeSizeX;
    const double farLimit = kFarShare * plan.universeSizeX;
    for (std::size_t p = 0; p < players; ++p) {
        const StartPosition& start = plan.startPositions[p];
        PlayerFairness row;
        row.player = static_cast<int>(p + 1);
        const auto countPocket = [&](const auto& set, const Vec3& position, std::optional<double>& nearest) {
            const double d = distance(start, position);
            keepNearest(nearest, d);
            const double rus = pocketRUs(set);
            // The two limits are tested separately, so farRUs includes nearRUs; a pocket exactly
            // on a limit counts.
            if (d <= nearLimit)
                row.nearRUs += rus;
            if (d <= farLimit)
                row.farRUs += rus;
        };
        forEachPocketSet(asteroidFields(plan), [&](std::size_t, const AsteroidPocket& set, bool) {
            for (const Vec3& position : set.positions)
                countPocket(set, position, row.nearestAsteroids);
        });
        forEachPocketSet(dustFields(plan), [&](std::size_t, const DustPocket& set, bool) {
            for (const Vec3& position : set.positions)
                countPocket(set, position, row.nearestDust);
        });
        // Makes a visitor bound to one field of the row, so that both crystal sizes below compete
        // for the same nearest value.
        const auto nearest = [&](std::optional<double>& kept) {
            return [&](const PlacedObject& object) { keepNearest(kept, distance(start, object.position)); };
        };
        forEachPlaced(plan, PlacedKind::LargeCrystal, nearest(row.nearestCrystal));
        forEachPlaced(plan, PlacedKind::SmallCrystal, nearest(row.nearestCrystal));
        forEachPlaced(plan, PlacedKind::GateEnd, nearest(row.nearestSlipgate));
        table.push_back(row);
    }
    return table;
}

std::string fairnessText(const std::vector<PlayerFairness>& table)
{
    const std::vector<std::string> heading{"player", "RUs_20%",   "RUs_40%",   "asteroids_m",
                                           "dust_m", "crystal_m", "slipgate_m"};
    std::vector<std::vector<std::string>> rows{heading};
    for (const PlayerFairness& row : table)
        rows.push_back({std::to_string(row.player), wholeNumber(row.nearRUs), wholeNumber(row.farRUs),
                        wholeNumber(row.nearestAsteroids), wholeNumber(row.nearestDust),
                        wholeNumber(row.nearestCrystal), wholeNumber(row.nearestSlipgate)});
    // The heading is among the rows measured, so no width is smaller than any cell of its column
    // and the padding below cannot go negative.
    std::vector<std::size_t> widths(heading.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += "  ";
            // Numbers are right-aligned under their heading; the player column is left-aligned.
            const std::string pad(widths[c] - row[c].size(), ' ');
            line += c == 0 ? row[c] + pad : pad + row[c];
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

}  // namespace kestrune
