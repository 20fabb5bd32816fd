/*
 * Loads Qt's own catalogue and then the program's catalogue for a locale into the running
 * application. installFirstFound makes one translator per call, parented to the application,
 * installs it from the first folder that yields a file, and deletes it when none does. install
 * runs it twice, Qt's catalogue first, then the program's over the build folder, the install
 * folder and the embedded resources.
 */
#include "app/AppTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

Q_LOGGING_CATEGORY(lcTranslations, "glarewell.translations", QtWarningMsg)

// One load per file name the locale suggests (de_AT, de, ...): a few file look-ups, no directory listing.
bool installFirstFound(QCoreApplication &app, const QLocale &locale, const QString &name, const QStringList &folders)
{
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        // The first folder that loads wins and later ones are not tried, so a catalogue in the
        // build folder shadows an installed one.
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            qCDebug(lcTranslations).noquote() << "loaded" << translator->filePath();
            return true;
        }
    }
    // Never installed, so it is dropped rather than left as an idle child of the application.
    delete translator;
    return false;
}

} // namespace

namespace AppTranslations {

QStringList folders(const QString &applicationDir)
{
    const QDir appDir(applicationDir);
    return {appDir.filePath(QStringLiteral("translations")),
            QDir::cleanPath(appDir.filePath(QStringLiteral("../share/glarewell/translations")))};
}

bool install(QCoreApplication &app, const QLocale &locale)
{
    // Its result is ignored: only the program's own catalogue decides what install returns.
    installFirstFound(app, locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    // The resource path goes last, so a catalogue on disk takes precedence over the built-in one.
    const QStringList ours = folders(QCoreApplication::applicationDirPath()) << QStringLiteral(":/i18n");
    return installFirstFound(app, locale, QStringLiteral("glarewell"), ours);
}

} // namespace AppTranslations
