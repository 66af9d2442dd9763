#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "app/mdi_form1.h"

namespace {

// Without a display the toolkit can only fail; the headless maker needs none.
bool displayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fputs("kestrune: there is no display to open the wizard on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "To build maps without a window, use the headless maker: kestrune-make NAME PLAYERS [options]\n"
                   "(kestrune-make --help lists the options).\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    kestrune::MapPlan plan;
    const auto main = kestrune::startApplication(plan);
    return QApplication::exec();
}
