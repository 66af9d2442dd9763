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
SavePreviewFunction loadSavePreview(std::string& error)
{
    static SavePreviewFunction loaded = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::error_code ignored;
        const fs::path folder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
        const fs::path places[] = {folder / KESTRUNE_PREVIEW_MODULE, folder / KESTRUNE_PREVIEW_MODULE_INSTALLED};
        failure = "the map picture module " + std::string(KESTRUNE_PREVIEW_MODULE) + " was not found beside the maker";
        for (const fs::path& place : places) {
            if (!fs::exists(place, ignored))
                continue;
            void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                failure = ::dlerror();
                break;
            }
            loaded = reinterpret_cast<SavePreviewFunction>(::dlsym(module, kSavePreviewSymbol));
            if (!loaded)
                failure = place.string() + ": not a map picture module";
            break;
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
