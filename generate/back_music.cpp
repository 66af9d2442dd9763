/*
 * Builds background and music names from a prefix and a number, and draws one of each into the
 * plan.
 */
#include "generate/back_music.h"

#include "plan/random_source.h"

namespace kestrune {

namespace {

// Pads numbers below 10 with one zero: 7 becomes "07", 17 stays "17".
std::string numbered(const char* prefix, int k)
{
    return std::string(prefix) + (k < 10 ? "0" : "") + std::to_string(k);
}

}  // namespace

std::string backgroundNameFor(int k)
{
    return numbered("Mission", k);
}

std::string musicNameFor(int k)
{
    return numbered("SongNumber ", k);
}

void chooseRandomBackMusic(MapPlan& plan)
{
    const int background = static_cast<int>(floor(uniform() * 17.0)) + 1;
    const int music = static_cast<int>(floor(uniform() * 48.0)) + 1;
    plan.backgroundName = backgroundNameFor(background);
    plan.musicName = musicNameFor(music);
}

}  // namespace kestrune
