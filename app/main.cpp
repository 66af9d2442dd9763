#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>

#include "app/mdi_form1.h"
#include "app/wizard_options.h"
#include "plan/program_arguments.h"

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
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the program with the wizard.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    kestrune::WizardOptions line;
    try {
        line = kestrune::parseWizardOptions(kestrune::programArguments(argc, argv));
    } catch (const kestrune::UsageError& error) {
        std::fprintf(stderr, "kestrune: %s\n%s", error.what(), kestrune::wizardUsage().c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(kestrune::wizardUsage().c_str(), stdout);
        return 0;
    }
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
    std::unique_ptr<kestrune::MDIForm1> main;
    try {
        main = kestrune::startApplication(plan, line.mapsRoot);
    } catch (const std::exception& error) {
        // No default maps folder can be worked out (no home folder, say).
        std::fprintf(stderr, "kestrune: %s\n", error.what());
        return 1;
    }
    return QApplication::exec();
}
