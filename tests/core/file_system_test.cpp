/*
 * Runs the writer's file primitives against real temporary folders. A rename or a durable write
 * must fail with WriteError when its target exists and leave the old contents alone, while a free
 * target must receive exactly the source's bytes. Folder flushing is checked on an existing and a
 * missing folder.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "support/folder_tree.h"
#include "support/temp_folder.h"
#include "writer/file_system.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

// Each system's own calls behind the writer keep the promises it builds on.
TEST(FileSystem, RenameNeverReplacesWhatIsThere)
{
    enum class Target { File, EmptyFolder, FullFolder };
    for (const Target target : {Target::File, Target::EmptyFolder, Target::FullFolder}) {
        test::TempFolder folder;
        const fs::path from = folder.path() / "new";
        const fs::path to = folder.path() / "old";
        writeBytes(from, "new");
        if (target == Target::File) {
            writeBytes(to, "old");
        } else {
            fs::create_directory(to);
            if (target == Target::FullFolder)
                writeBytes(to / "kept", "old");
        }
        // Comparing the whole tree afterwards shows that the failed rename neither touched the
        // target nor lost the source.
        const test::FolderTree before = test::folderTree(folder.path());
        EXPECT_THROW(renameNoReplace(from, to), WriteError) << int(target);
        EXPECT_EQ(test::folderTree(folder.path()), before) << int(target);
    }
    test::TempFolder folder;
    fs::create_directory(folder.path() / "stage");
    writeBytes(folder.path() / "stage" / "a.level", "map");
    // The literal is split because a hex escape takes in every hex digit that follows, so the 2
    // would otherwise join \xa9.
    renameNoReplace(folder.path() / "stage", folder.path() / nativePath("vyxCaf\xc3\xa9"
                                                                        "2"));
    EXPECT_EQ(readBytes(folder.path() /
                        nativePath("vyxCaf\xc3\xa9"
                                   "2") /
                        "a.level"),
              "map");
    EXPECT_FALSE(fs::exists(folder.path() / "stage"));
}

TEST(FileSystem, ADurableFileIsNeverWrittenOverAnother)
{
    test::TempFolder folder;
    const fs::path file = folder.path() / nativePath("Descripti\xc3\xb3n.txt");
    // The explicit length of 12 keeps the zero byte and the 0xff after it, since a string built
    // from the bare literal would stop at the zero.
    writeDurableFile(file, std::string("one\r\ntwo\r\n\0\xff", 12));
    EXPECT_EQ(readBytes(file), std::string("one\r\ntwo\r\n\0\xff", 12));
    EXPECT_THROW(writeDurableFile(file, "other"), WriteError);
    EXPECT_EQ(readBytes(file).size(), 12u);
    // A missing parent folder is an error and is not created on the way.
    EXPECT_THROW(writeDurableFile(folder.path() / "missing" / "file", "x"), WriteError);
    EXPECT_NO_THROW(flushFolder(folder.path()));
    EXPECT_THROW(flushFolder(folder.path() / "missing"), WriteError);
}

}  // namespace
}  // namespace kestrune
