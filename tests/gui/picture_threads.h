#pragma once

#include <cstdint>

#include "picture/side_by_side.h"

namespace kestrune::test {

// Draws pictures on `count` threads while it lives, work of `leastPixels`
// or more split among them, then as the tests' main set it.
class PictureThreads {
public:
    explicit PictureThreads(int count, std::int64_t leastPixels = 0)
        : m_before(pictureThreads())
    {
        setPictureThreads(count, leastPixels);
    }
    ~PictureThreads() { setPictureThreads(m_before, 0); }
    PictureThreads(const PictureThreads&) = delete;
    PictureThreads& operator=(const PictureThreads&) = delete;

private:
    int m_before;
};

}  // namespace kestrune::test
