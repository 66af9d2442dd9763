/*
 * Feeds code that draws random numbers from a first-in, first-out queue, filled at construction or
 * by push, and counts reseeds so that a test can check both afterwards.
 */
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "plan/random_source.h"

namespace kestrune::test {

// Hands out exactly the draws a test queued; running dry is a test error.
class ScriptedRandomSource final : public RandomSource {
public:
    ScriptedRandomSource() = default;
    ScriptedRandomSource(std::initializer_list<Single> draws)
        : m_draws(draws)
    {
    }

    void push(Single draw) { m_draws.push_back(draw); }
    std::size_t remaining() const { return m_draws.size(); }
    int reseeds() const { return m_reseeds; }

    Single uniform() override
    {
        // Must come before front(), which is undefined on an empty deque.
        if (m_draws.empty())
            throw std::out_of_range("the scripted draws ran out");
        const Single draw = m_draws.front();
        m_draws.pop_front();
        return draw;
    }
    // Leaves the queue alone, so draws queued before a reseed are still handed out after it.
    void reseed() override { ++m_reseeds; }

private:
    std::deque<Single> m_draws;
    int m_reseeds = 0;
};

}  // namespace kestrune::test
