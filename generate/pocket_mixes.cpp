/*
 * Draws a mix of types for each pocket set and works out how many rocks or clouds a pocket needs
 * to carry its part of the RU budget. Both functions follow one path: draw weights, store them
 * floored, turn them into shares, draw the set's RUs, divide these down to one pocket, and convert
 * them to a count through storedCount. The sets, their group counts, the pocket totals and the
 * budgets must be in the plan beforehand. Draws and reseeds share one random source, so their
 * order is part of the result.
 */
#include "generate/pocket_mixes.h"

#include <algorithm>

#include "plan/pocket_kinds.h"
#include "plan/random_source.h"

namespace kestrune {

namespace {

// Rocks or clouds per pocket: within the caps from 15 pockets up, and always
// a count the game can hold.
Integer storedCount(double count, Integer requestedPockets, Long lowCap, Long highCap)
{
    // With caps 5 and 50, a count of 3 becomes 5 when 20 pockets are requested but stays 3 when 10
    // are.
    double bounded = count;
    if (requestedPockets >= 15)
        bounded = std::clamp(bounded, double(lowCap), double(highCap));
    return static_cast<Integer>(std::clamp(bounded, 0.0, double(kMaxStoredCount)));
}

// A coin picks a high or a low range, each about half the time. With a highFactor of 15, a coin of
// 0.7 and a draw of 0.5 give 7.5; a coin of 0.3 and the same draw give 1.
Single asteroidWeight(double highFactor)
{
    const Single coin = uniform();
    reseed();
    return static_cast<Single>(uniform() * (coin > 0.5f ? highFactor : 2.0));
}

}  // namespace

void chooseAsteroidMixes(MapPlan& plan)
{
    if (plan.numAsteroidPockets == 0)
        return;
    const int sets = plan.numAsteroidPocketSets;
    const auto& ru = kAsteroidTypeRUs;
    const double players = plan.numPlayers;
    for (int i = 1; i <= sets; ++i) {
        Single w[5];
        reseed();
        const Single coin = uniform();
        // Unlike asteroidWeight, this reseeds before the coin and again only on the low branch.
        // Using the helper here would change the draws.
        if (coin > 0.5f) {
            w[0] = static_cast<Single>(uniform() * 20.0);
        } else {
            reseed();
            w[0] = static_cast<Single>(uniform() * 2.0);
        }
        w[1] = asteroidWeight(20);
        w[2] = asteroidWeight(20);
        w[3] = asteroidWeight(15);
        w[4] = asteroidWeight(10);

        // Type 0 adds no RUs, so a mix with only that type left could not carry the budget. Equal
        // weights also keep ruWeight from vanishing and s0 below 1, and both are needed for the
        // divisions below.
        if (floor(w[1]) == 0 && floor(w[2]) == 0 && floor(w[3]) == 0 && floor(w[4]) == 0)
            std::fill(std::begin(w), std::end(w), 1.0f);

        const Single total = static_cast<Single>(double(w[1]) + w[0] + w[2] + w[3] + w[4]);
        const Single ruWeight = static_cast<Single>(double(w[2]) * ru[2] + double(w[1]) * ru[1] + double(w[3]) * ru[3] +
                                                    double(w[4]) * ru[4]);

        AsteroidPocket& set = plan.asteroidPockets.at(i);
        // The mix stores whole numbers, while the shares below use the unfloored weights: 2.9 is
        // stored as 2 but counts as 2.9.
        for (std::size_t k = 0; k < 5; ++k)
            set.mix[k] = static_cast<Integer>(floor(w[k]));

        // s0 is a share of the rocks; s1 to s4 are shares of the RUs.
        const Single s0 = static_cast<Single>(double(w[0]) / total);
        const Single s1 = static_cast<Single>(double(w[1]) * ru[1] / ruWeight);
        const Single s2 = static_cast<Single>(double(w[2]) * ru[2] / ruWeight);
        const Single s3 = static_cast<Single>(double(w[3]) * ru[3] / ruWeight);
        const Single s4 = static_cast<Single>(double(w[4]) * ru[4] / ruWeight);

        reseed();
        const Single u = uniform();
        const double evenShare = double(plan.asteroidRUs) / sets;
        // Between a quarter of the even share and all of it. A budget of 100000 over 4 sets gives
        // 25000 each; a draw of 0.5 makes that 9375 + 6250 = 15625.
        const Single setRUs = static_cast<Single>(evenShare * (u * 0.75) + evenShare / 4);
        const Single pp = static_cast<Single>(double(setRUs) / players / plan.asteroidSetGroups.at(i));

        const double ruRocks = floor(s2 * double(pp) / ru[2] + s1 * double(pp) / ru[1] + s3 * double(pp) / ru[3] +
                                     s4 * double(pp) / ru[4]);
        // Makes room for the type 0 rocks: 12 rocks with RUs and an s0 of 0.25 give 16 in all, 12
        // of them carrying RUs.
        const double rocks = floor(ruRocks / (1 - double(s0)));
        set.rocks = storedCount(rocks, plan.numAsteroidPockets, 5, 50);
    }
}

void chooseDustMixes(MapPlan& plan)
{
    if (plan.numDustPockets == 0)
        return;
    const int sets = plan.numDustPocketSets;
    const auto& ru = kDustTypeRUs;
    const double players = plan.numPlayers;
    Single left = plan.dustRUs;
    for (int i = 1; i <= sets; ++i) {
        Single w[4];
        for (Single& weight : w) {
            reseed();
            weight = static_cast<Single>(uniform() * 40.0);
        }
        // All four dust types carry RUs, so no separate share of empty clouds is needed.
        const Single ruWeight = static_cast<Single>(double(w[1]) * ru[1] + double(w[0]) * ru[0] + double(w[2]) * ru[2] +
                                                    double(w[3]) * ru[3]);

        DustPocket& set = plan.dustPockets.at(i);
        for (std::size_t k = 0; k < 4; ++k)
            set.mix[k] = static_cast<Integer>(floor(w[k]));

        // Four draws of exactly 0 leave nothing to share: such a set carries no RUs.
        const auto share = [ruWeight](Single weight, double ruPerCloud) {
            return ruWeight > 0 ? static_cast<Single>(weight * ruPerCloud / ruWeight) : 0.0f;
        };
        const Single s0 = share(w[0], ru[0]);
        const Single s1 = share(w[1], ru[1]);
        const Single s2 = share(w[2], ru[2]);
        const Single s3 = share(w[3], ru[3]);

        reseed();
        // Each draw stays within an even share, so together they do not use up more than the
        // budget.
        const Single setRUs = static_cast<Single>(uniform() * (double(plan.dustRUs) / sets));
        left = static_cast<Single>(double(left) - setRUs);

        const double groups = plan.dustSetGroups.at(i);
        Single pp;
        if (i < sets)
            pp = static_cast<Single>(setRUs / (groups * players));
        else if (isCenterSet(dustFields(plan), static_cast<std::size_t>(i)))
            pp = static_cast<Single>(left / groups);
        else
            pp = static_cast<Single>(left / (groups * players));

        const double clouds = floor(s1 * double(pp) / ru[1] + s0 * double(pp) / ru[0] + s2 * double(pp) / ru[2] +
                                    s3 * double(pp) / ru[3]);
        set.clouds = storedCount(clouds, plan.numDustPockets, 5, 40);
    }
}

}  // namespace kestrune
