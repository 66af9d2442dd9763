#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "app/mdi_form1.h"
#include "app/wizard_options.h"
#include "plan/program_arguments.h"
#include "plan/program_version.h"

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

int usageError(const std::string& message)
{
    std::fprintf(stderr, "kestrune: %s\n%s", message.c_str(), kestrune::wizardUsage().c_str());
    return 2;
}

// What Qt says while it starts, held back: where it cannot open the display
// the user gets one clear line instead.
QStringList& startMessages()
{
    static QStringList messages;
    return messages;
}

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        startMessages().append(qFormatLogMessage(type, context, message));
        return;
    }
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    std::fprintf(stderr,
                 "kestrune: the display \"%s\" could not be opened; the wizard needs one (kestrune-make needs none).\n",
                 qPrintable(display));
    std::_Exit(1);
}

// Answers --help and --version, once the arguments are known; false for neither.
bool answeredAtOnce(const kestrune::WizardOptions& line)
{
    if (line.help)
        std::fputs(kestrune::wizardUsage().c_str(), stdout);
    else if (line.version)
        std::printf("kestrune %s\n", kestrune::kProgramVersion);
    return line.help || line.version;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file size limit a write fails and is reported, instead of ending the program with the wizard.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Read first without the toolkit, so that --help and --version need no
    // display; an argument not known here may be one of Qt's own options
    // (-style fusion), which Qt takes out of the list once it starts.
    std::optional<kestrune::WizardOptions> line;
    std::string refused;
    try {
        line = kestrune::parseWizardOptions(kestrune::programArguments(argc, argv));
    } catch (const kestrune::UsageError& error) {
        refused = error.what();
    }
    if (line && answeredAtOnce(*line))
        return 0;
    if (!displayAvailable()) {
        if (!line)
            return usageError(refused);
        std::fputs("kestrune: there is no display to open the wizard on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "To build maps without a window, use the headless maker: kestrune-make NAME PLAYERS [options]\n"
                   "(kestrune-make --help lists the options).\n",
                   stderr);
        return 1;
    }
    qInstallMessageHandler(holdStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::exchange(startMessages(), {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    if (!line) {
        std::vector<std::string> rest;
        for (const QString& argument : QCoreApplication::arguments().mid(1))
            rest.push_back(argument.toStdString());
        try {
            line = kestrune::parseWizardOptions(rest);
        } catch (const kestrune::UsageError& error) {
            return usageError(error.what());
        }
        if (answeredAtOnce(*line))
            return 0;
    }
    kestrune::MapPlan plan;
    std::unique_ptr<kestrune::MDIForm1> main;
    try {
        main = kestrune::startApplication(plan, line->mapsRoot);
    } catch (const std::exception& error) {
        // No default maps folder can be worked out (no home folder, say).
        std::fprintf(stderr, "kestrune: %s\n", error.what());
        return 1;
    }
    return QApplication::exec();
}
