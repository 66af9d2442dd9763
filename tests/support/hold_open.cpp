// Holds a file or a folder open as another program does (the game, an
// editor, a virus scanner): readable by others, but neither renamed nor
// deleted while it holds it, for it does not share deleting.
//
//     hold_open PATH READY RELEASE
//
// opens PATH, then creates the file READY, and closes PATH once the file
// RELEASE exists, or after a minute, so that it never outlives its test.
#include <windows.h>

#include <shellapi.h>

namespace {

bool exists(const wchar_t* path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 4)
        return 2;
    const HANDLE held = CreateFileW(arguments[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        return 1;
    const HANDLE ready = CreateFileW(arguments[2], GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (ready == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(ready);
    for (int waited = 0; waited < 6000 && !exists(arguments[3]); ++waited)
        Sleep(10);
    CloseHandle(held);
    LocalFree(arguments);
    return 0;
}
