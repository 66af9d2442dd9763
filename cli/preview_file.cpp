#include "cli/preview_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include "picture/map_picture.h"
#include "writer/file_system.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// The system's reason for the last failed call, or Qt's when errno says nothing.
std::string reasonOf(const QFileDevice& file)
{
    return errno != 0 ? std::strerror(errno) : file.errorString().toStdString();
}

}  // namespace

bool previewAvailable()
{
    return true;
}

bool previewBuilt()
{
    return true;
}

bool savePreview(const MapPlan& plan, const std::string& path, std::string& error)
{
    // Text needs a running application; the offscreen platform needs no display.
    std::unique_ptr<QGuiApplication> application;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kestrune-make";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!MapPicture(plan).draw().save(&buffer, "PNG")) {
        error = path + ": the picture could not be encoded";
        return false;
    }

    const std::string problem = previewTargetProblem(path);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    // A pipe is written into; a regular file is replaced whole.
    std::error_code statusError;
    const QString fileName = QString::fromStdString(path);
    errno = 0;
    if (fs::is_fifo(fs::status(nativePath(path), statusError))) {
        QFile pipe(fileName);
        if (!pipe.open(QIODevice::WriteOnly) || pipe.write(png) != png.size() || !pipe.flush()) {
            error = path + ": " + reasonOf(pipe);
            return false;
        }
        return true;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        error = path + ": " + reasonOf(file);
        return false;
    }
    return true;
}

}  // namespace kestrune
