#include "app/AppTranslations.h"
#include "app/AssetLocator.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/runtime/AppRuntime.h"
#include "platform/PlatformServices.h"
#include "ui/widgets/AppTheme.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Before the application object: it loads the windowing plugin.
    chooseDisplayPlatform();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Glarewell"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brookvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLAREWELL_VERSION));
    // The installed desktop entry's name (com.brookvane.Glarewell.desktop), so desktops match windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brookvane.Glarewell"));
    prepareProcess(QStringLiteral("Brookvane.Glarewell.Windows"));
    // Beside the executable in a build folder, in share/glarewell/ when installed.
    const QString iconPath = AssetLocator::findAssetPath(QStringLiteral("assets/app.ico"));
    if (!iconPath.isEmpty()) {
        QGuiApplication::setWindowIcon(QIcon(iconPath));
    }
    AppTheme::applyAppStyle(app);

    const QStringList arguments = QCoreApplication::arguments();
    const bool setTransparent = arguments.contains(QStringLiteral("--set-transparent-taskbar"));
    if (setTransparent || arguments.contains(QStringLiteral("--clear-transparent-taskbar"))) {
        const auto platform = createPlatformServices();
        return platform->taskbar->runTransparencyHelper(setTransparent);
    }

    // The installer's request: the running copy ends (as through the tray's "Quit") before files are replaced.
    if (arguments.contains(QStringLiteral("--quit"))) {
        SingleInstance::forward(QStringLiteral("quit"));
        return SingleInstance::waitUntilGone(10000) ? 0 : 1;
    }

    const bool background = arguments.contains(QStringLiteral("--background"));
    if (SingleInstance::forward(background ? QStringLiteral("background") : QStringLiteral("activate"))) {
        return 0;
    }
    SingleInstance::removeStaleEndpoint();
    // Claimed before the window is built: a start arriving meanwhile is handed over, not run as a second
    // instance. Messages are read from the event loop, by which time the window exists.
    auto instance = std::make_unique<SingleInstance>();
    const bool listening = instance->listen();
    // Only a start that shows something loads the catalogues; the hand-over above and the taskbar helper need none.
    AppTranslations::install(app);

    const auto platform = createPlatformServices();
    // A run that crashed or was killed may have left the display's colour ramps tinted: put them back first.
    platform->gammaRamps->restoreAfterCrash();
    // The runtime loads the settings and imports earlier usage; the window is a view over it, built before the
    // runtime applies the settings for the first time so that it sees every change from the start.
    auto runtime = std::make_unique<AppRuntime>(*platform);
    auto window = std::make_unique<MainWindow>(*runtime);
    runtime->start();
    if (listening) {
        QObject::connect(instance.get(), &SingleInstance::activateRequested, window.get(),
                         &MainWindow::showWindowFromTray);
        QObject::connect(instance.get(), &SingleInstance::quitRequested, window.get(), &MainWindow::quitFromTray);
    }
    if (!background) {
        window->show();
    }
    const int result = QApplication::exec();
    instance.reset();
    window.reset();
    runtime.reset();
    return result;
}
