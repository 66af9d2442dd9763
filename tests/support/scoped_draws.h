#pragma once

#include <memory>

#include "plan/random_source.h"
#include "support/scripted_random_source.h"

namespace kestrune::test {

// The largest draw below 1: 1 - 2^-24.
inline constexpr Single kJustBelowOne = 0.99999994f;

// Replaces the shared random source for one test and puts the old one back.
template <typename Source>
class ScopedSource {
public:
    template <typename... Args>
    explicit ScopedSource(Args&&... args)
    {
        auto source = std::make_unique<Source>(std::forward<Args>(args)...);
        m_source = source.get();
        m_previous = installRandomSource(std::move(source));
    }
    ~ScopedSource() { installRandomSource(std::move(m_previous)); }
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;

    Source* operator->() { return m_source; }

private:
    Source* m_source;
    std::unique_ptr<RandomSource> m_previous;
};

class ScriptedDraws : public ScopedSource<ScriptedRandomSource> {
public:
    ScriptedDraws() = default;
    ScriptedDraws(std::initializer_list<Single> draws)
        : ScopedSource(draws)
    {
    }
};
using SeededDraws = ScopedSource<MixingRandomSource>;

}  // namespace kestrune::test
