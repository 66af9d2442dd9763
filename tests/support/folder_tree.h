#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestrune::test {

// Every entry under a folder by its relative path: a file's bytes, or "/" for
// a folder. Two equal trees hold the same names and the same bytes.
using FolderTree = std::map<std::string, std::string>;

inline FolderTree folderTree(const std::filesystem::path& folder)
{
    FolderTree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        tree[name] = entry.is_directory() ? "/" : readBytes(entry.path());
    }
    return tree;
}

// The names a writer leaves in a maps folder besides level folders and its lock.
inline std::vector<std::string> stagingLeftovers(const std::filesystem::path& maps)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(maps)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".kestrune-", 0) == 0 && name != ".kestrune-lock")
            left.push_back(name);
    }
    return left;
}

}  // namespace kestrune::test
