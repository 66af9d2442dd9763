#include <climits>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

#include "cli/preview_file.h"
#include "cli/preview_module.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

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

SavePreviewFunction loadSavePreview(std::string& error)
{
    static SavePreviewFunction loaded = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        failure = "the map picture module " + std::string(KESTRUNE_PREVIEW_MODULE) + " was not found beside the maker";
        if (const fs::path place = modulePath(); !place.empty()) {
            void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module)
                loaded = reinterpret_cast<SavePreviewFunction>(::dlsym(module, kSavePreviewSymbol));
            if (!module)
                failure = ::dlerror();
            else if (!loaded)
                failure = place.string() + ": not a map picture module";
        }
    }
    error = failure;
    return loaded;
}

}  // namespace

bool previewAvailable()
{
    std::string ignored;
    return loadSavePreview(ignored) != nullptr;
}

bool previewBuilt()
{
    return !modulePath().empty();
}

bool savePreview(const MapPlan& plan, const std::string& path, std::string& error)
{
    std::string why;
    const SavePreviewFunction save = loadSavePreview(why);
    if (!save) {
        error = path + ": " + why;
        return false;
    }
    return save(plan, path, error);
}

}  // namespace kestrune
