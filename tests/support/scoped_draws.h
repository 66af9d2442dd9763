#pragma once

#include "plan/random_source.h"
#include "support/scripted_random_source.h"

namespace kestrune::test {

// The largest draw below 1: 1 - 2^-24.
inline constexpr Single kJustBelowOne = 0.99999994f;

// Replaces the shared random source for one test and puts the old one back.
template <typename Source>
using ScopedSource = ScopedRandomSource<Source>;

class ScriptedDraws : public ScopedSource<ScriptedRandomSource> {
public:
    ScriptedDraws() = default;
    ScriptedDraws(std::initializer_list<Single> draws)
        : ScopedRandomSource(draws)
    {
    }
};
using SeededDraws = ScopedSource<MixingRandomSource>;

}  // namespace kestrune::test
