// Writes the program's icon as PNG files of every installed size, for the
// build: kestrune-icons FOLDER writes FOLDER/SIZExSIZE/kestrune.png.
#include <cstdio>

#include <QDir>

#include "picture/program_icon.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kestrune-icons FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int size : kestrune::kIconSizes) {
        const QString sized = QStringLiteral("%1x%1").arg(size);
        if (!folder.mkpath(sized) ||
            !kestrune::programIconImage(size).save(folder.filePath(sized + QStringLiteral("/kestrune.png")))) {
            std::fprintf(stderr, "kestrune-icons: could not write the %dx%d icon in %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}
