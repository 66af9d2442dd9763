// The map picture as a module of its own, which the maker loads only when a
// picture is asked for: the maker itself then starts without Qt's libraries.
#include "cli/preview_module.h"

#include "cli/preview_file.h"

extern "C" __attribute__((visibility("default"))) bool kestruneSavePreview(const kestrune::MapPlan& plan,
                                                                           const std::string& path, std::string& error)
{
    return kestrune::savePreview(plan, path, error);
}

extern "C" __attribute__((visibility("default"))) void kestrunePreviewTargetProblem(const std::string& path,
                                                                                    std::string& problem)
{
    problem = kestrune::previewTargetProblem(path);
}
