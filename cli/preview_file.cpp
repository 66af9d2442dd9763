#include "cli/preview_file.h"

#include <memory>

#include <QGuiApplication>
#include <QSaveFile>

#include "app/map_picture.h"

namespace kestrune {

bool previewAvailable()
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
    const QString fileName = QString::fromStdString(path);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !MapPicture(plan).draw().save(&file, "PNG") || !file.commit()) {
        error = path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace kestrune
