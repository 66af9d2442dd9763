#pragma once

#include <string>

#include "plan/map_plan.h"

// What the picture module gives the maker; the loader finds each by its name.
inline constexpr char kSavePreviewSymbol[] = "kestruneSavePreview";
using SavePreviewFunction = bool (*)(const kestrune::MapPlan& plan, const std::string& path, std::string& error);
inline constexpr char kPreviewTargetProblemSymbol[] = "kestrunePreviewTargetProblem";
using PreviewTargetProblemFunction = void (*)(const std::string& path, std::string& problem);
