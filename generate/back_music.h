#pragma once

#include <string>

#include "plan/limits.h"
#include "plan/map_plan.h"

namespace kestrune {

inline constexpr int kBackgrounds = kBackgroundLimit.max;  // numbered from 1
inline constexpr int kMusicTracks = kMusicLimit.max + 1;  // numbered from 0

// "Mission01" .. "Mission17" and "SongNumber 00" .. "SongNumber 49".
std::string backgroundNameFor(int k);
std::string musicNameFor(int k);

// A background of 1 to 17 and a track of 1 to 48, drawn in that order.
void chooseRandomBackMusic(MapPlan& plan);

}  // namespace kestrune
