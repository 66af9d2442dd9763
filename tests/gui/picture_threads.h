#pragma once

#include "picture/side_by_side.h"

namespace kestrune::test {

// Draws pictures on `count` threads while it lives, then on as many as before.
class PictureThreads {
public:
    explicit PictureThreads(int count)
        : m_before(pictureThreads())
    {
        setPictureThreads(count);
    }
    ~PictureThreads() { setPictureThreads(m_before); }
    PictureThreads(const PictureThreads&) = delete;
    PictureThreads& operator=(const PictureThreads&) = delete;

private:
    int m_before;
};

}  // namespace kestrune::test
