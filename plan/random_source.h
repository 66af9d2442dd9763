#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "plan/numeric.h"

namespace kestrune {

// The one random source that every generator draws from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A Single in [0, 1) with 24 random bits.
    virtual Single uniform() = 0;
    // Mixes a fresh value into the current state; never restarts the sequence.
    virtual void reseed() = 0;
};

// A 64-bit generator. Reseeding mixes a fresh value into the state: the
// steady clock's nanoseconds, or in seeded mode a counter, so that one seed
// always gives one sequence.
class MixingRandomSource final : public RandomSource {
public:
    using FreshValue = std::function<std::uint64_t()>;

    // Starts from the clock; reseeds mix the clock in.
    MixingRandomSource();
    // Starts from the seed; reseeds mix in a counter instead of the clock.
    explicit MixingRandomSource(std::uint64_t seed);
    // Starts from the seed; reseeds mix in what `fresh` gives.
    MixingRandomSource(std::uint64_t seed, FreshValue fresh);

    Single uniform() override;
    void reseed() override;

private:
    std::uint64_t next();

    std::uint64_t m_state;
    FreshValue m_fresh;
};

// The shared source; a clock-mixed one until another is installed.
RandomSource& randomSource();
// Installs a source and returns the one it replaces.
std::unique_ptr<RandomSource> installRandomSource(std::unique_ptr<RandomSource> source);

Single uniform();
void reseed();

// Installs a source of type Source for as long as it lives, and puts the one
// it replaced back however the scope is left.
template <typename Source>
class ScopedRandomSource {
public:
    template <typename... Args>
    explicit ScopedRandomSource(Args&&... args)
    {
        auto source = std::make_unique<Source>(std::forward<Args>(args)...);
        m_source = source.get();
        m_previous = installRandomSource(std::move(source));
    }
    ~ScopedRandomSource() { installRandomSource(std::move(m_previous)); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

    Source* operator->() { return m_source; }

private:
    Source* m_source;
    std::unique_ptr<RandomSource> m_previous;
};

// A seed for a new map: the system's random source mixed with the clock,
// never the seed this gave last.
std::uint64_t freshSeed();

}  // namespace kestrune
