/*
 * Produces the random numbers and map seeds. Callers draw through the free uniform() and reseed(),
 * which pass on to one shared source that can be swapped for another. The built-in source steps a
 * 64-bit state and scrambles it for each draw, and a reseed folds a fresh value into that state.
 */
#include "plan/random_source.h"

#include <chrono>
#include <random>

namespace kestrune {

namespace {

std::uint64_t splitMix(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t clockNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Returns the owning pointer itself, so that installRandomSource() can swap it; the default source
// is built on first use.
std::unique_ptr<RandomSource>& sharedSource()
{
    static std::unique_ptr<RandomSource> source = std::make_unique<MixingRandomSource>();
    return source;
}

}  // namespace

MixingRandomSource::MixingRandomSource()
    : MixingRandomSource(clockNanoseconds(), clockNanoseconds)
{
}

// The counter lives inside the lambda, so each seeded source counts its own reseeds: 1, 2, 3.
MixingRandomSource::MixingRandomSource(std::uint64_t seed)
    : MixingRandomSource(seed, [reseeds = std::uint64_t{0}]() mutable { return ++reseeds; })
{
}

MixingRandomSource::MixingRandomSource(std::uint64_t seed, FreshValue fresh)
    : m_state(splitMix(seed))
    , m_fresh(std::move(fresh))
{
}

std::uint64_t MixingRandomSource::next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return splitMix(m_state);
}

Single MixingRandomSource::uniform()
{
    // Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215/16777216,
    // so rounding cannot reach 1.
    return static_cast<Single>(next() >> 40) * (1.0f / 16777216.0f);
}

void MixingRandomSource::reseed()
{
    // The old state goes into the mix, so an unchanged clock still moves the sequence on.
    m_state = splitMix(m_state ^ splitMix(m_fresh() + 0x632be59bd9b4e019ULL));
}

RandomSource& randomSource()
{
    return *sharedSource();
}

// The new source must not be null, since randomSource() dereferences it. References to the old one
// last only as long as the returned pointer.
std::unique_ptr<RandomSource> installRandomSource(std::unique_ptr<RandomSource> source)
{
    std::swap(sharedSource(), source);
    return source;
}

Single uniform()
{
    return randomSource().uniform();
}

void reseed()
{
    randomSource().reseed();
}

std::uint64_t freshSeed()
{
    static std::uint64_t last = 0;
    static bool given = false;
    std::random_device system;
    std::uint64_t seed = 0;
    do {
        const std::uint64_t drawn = (std::uint64_t{system()} << 32) ^ system();
        // Without `given`, a first seed of 0 would count as a repeat.
        seed = splitMix(drawn ^ splitMix(clockNanoseconds()));
    } while (given && seed == last);
    last = seed;
    given = true;
    return seed;
}

}  // namespace kestrune
