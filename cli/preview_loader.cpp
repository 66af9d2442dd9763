/*
 * Finds the map picture module on disk, loads it at run time and passes the preview calls on to
 * it. The first call that needs the module loads it, and the outcome is kept for the rest of the
 * process. A failed load turns into a reason that savePreview reports.
 */
#include <climits>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

#include "cli/preview_file.h"
#include "cli/preview_module.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// A null `save` marks a failed load; `failure` holds text even after success, so it counts only
// then.
struct PreviewModule {
    SavePreviewFunction save = nullptr;
    PreviewTargetProblemFunction targetProblem = nullptr;
    std::string failure;
};

// The picture module beside the maker (a build tree) or in its library folder
// (an installed maker); only the maker's own folders are searched.
fs::path modulePath()
{
    std::error_code ignored;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    for (const fs::path& place : {folder / KESTRUNE_PREVIEW_MODULE, folder / KESTRUNE_PREVIEW_MODULE_INSTALLED})
        if (fs::exists(place, ignored))
            return place;
    return {};
}

const PreviewModule& previewModule()
{
    static const PreviewModule loaded = [] {
        PreviewModule module;
        // Set before the search, so the early return below already carries its reason.
        module.failure =
            "the map picture module " + std::string(KESTRUNE_PREVIEW_MODULE) + " was not found beside the maker";
        const fs::path place = modulePath();
        if (place.empty())
            return module;
        // RTLD_NOW makes unresolved functions fail here, not at the first call. The handle stays
        // open because the kept pointers lead into the module.
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            module.failure = ::dlerror();
            return module;
        }
        module.save = reinterpret_cast<SavePreviewFunction>(::dlsym(handle, kSavePreviewSymbol));
        module.targetProblem =
            reinterpret_cast<PreviewTargetProblemFunction>(::dlsym(handle, kPreviewTargetProblemSymbol));
        if (!module.save || !module.targetProblem) {
            // Both functions or neither: callers test `save` alone.
            module.save = nullptr;
            module.failure = place.string() + ": not a map picture module";
        }
        return module;
    }();
    return loaded;
}

}  // namespace

bool previewAvailable()
{
    return previewModule().save != nullptr;
}

std::string previewTargetProblem(const std::string& path)
{
    // Without the module the option parser has refused the picture already.
    const PreviewModule& module = previewModule();
    std::string problem;
    if (module.save)
        module.targetProblem(path, problem);
    return problem;
}

// Looks for the file only, so previewAvailable may still be false afterwards.
bool previewBuilt()
{
    return !modulePath().empty();
}

bool savePreview(const MapPlan& plan, const std::string& path, std::string& error)
{
    const PreviewModule& module = previewModule();
    if (!module.save) {
        error = path + ": " + module.failure;
        return false;
    }
    return module.save(plan, path, error);
}

}  // namespace kestrune
