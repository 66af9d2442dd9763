#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include "writer/writer_test_hooks.h"

namespace kestrune::test {

// How the file system under a test moves folders: it swaps two in one step;
// it cannot swap (a network file system), so the writer takes two renames;
// or it cannot move a level folder at all (a lower layer of a layered file
// system), so the writer copies the old one aside.
enum class FolderMoves { Swap, TwoRenames, Copy };

inline const char* folderMovesName(FolderMoves moves)
{
    return moves == FolderMoves::Swap ? "swap" : moves == FolderMoves::TwoRenames ? "two renames" : "copy";
}

inline void simulateFolderMoves(FolderMoves moves)
{
    writerTestHooks().failCall = [moves](const std::string& call, const std::filesystem::path& path) {
        if (call == "exchange" && moves != FolderMoves::Swap)
            return moves == FolderMoves::Copy ? EXDEV : EINVAL;
        const bool hidden = path.filename().string().rfind(".kestrune-", 0) == 0;
        if (call == "rename" && moves == FolderMoves::Copy && !hidden)
            return EXDEV;
        return 0;
    };
}

}  // namespace kestrune::test
