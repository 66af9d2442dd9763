#pragma once

#include <string>

#include "plan/map_plan.h"

namespace kestrune {

inline constexpr int kBackgrounds = 17;  // 1 to 17
inline constexpr int kMusicTracks = 50;  // 0 to 49

// "Mission01" .. "Mission17" and "SongNumber 00" .. "SongNumber 49".
std::string backgroundNameFor(int k);
std::string musicNameFor(int k);

// A background of 1 to 17 and a track of 1 to 48, drawn in that order.
void chooseRandomBackMusic(MapPlan& plan);

}  // namespace kestrune
