#include "picture/picture_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include "picture/map_picture.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

fs::file_status statusOf(const std::string& path, std::error_code& error)
{
    return fs::status(fs::path(std::u8string(path.begin(), path.end())), error);
}

// The system's reason for the last failed call, or Qt's when errno says nothing.
std::string reasonOf(const QFileDevice& file)
{
    return errno != 0 ? std::strerror(errno) : file.errorString().toStdString();
}

}  // namespace

std::string pictureTargetProblem(const std::string& path)
{
    // Anything but a regular file or a pipe (a folder, a device) is no place
    // for a picture and is left alone.
    std::error_code error;
    const fs::file_status status = statusOf(path, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return path + ": " + error.message();
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_fifo(status))
        return path + ": is not a regular file; not replaced";
    // The maker saves the picture after the map: a missing folder is found first.
    const fs::path folder = fs::path(std::u8string(path.begin(), path.end())).parent_path();
    if (!fs::exists(status) && !folder.empty() && !fs::is_directory(fs::status(folder, error)))
        return path + ": " + (error ? error.message() : std::string("its folder does not exist"));
#ifndef _WIN32
    // Nor may the file or its folder be one this account cannot write (on
    // Windows a read-only mark on a folder does not keep files out).
    const std::string writable = fs::exists(status) ? path : folder.empty() ? std::string(".") : folder.string();
    if (::access(writable.c_str(), W_OK) != 0)
        return path + ": " + std::strerror(errno);
#endif
    return {};
}

bool savePictureFile(const MapPlan& plan, const std::string& path, std::string& error, const char* format)
{
    // Text needs a running application (the wizard has one, the maker makes
    // one); the offscreen platform needs no display.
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
    if (!MapPicture(plan).draw().save(&buffer, format)) {
        error = path + ": the picture could not be encoded";
        return false;
    }

    const std::string problem = pictureTargetProblem(path);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    std::error_code statusError;
    const QString fileName = QString::fromStdString(path);
    errno = 0;
    if (fs::is_fifo(statusOf(path, statusError))) {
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
