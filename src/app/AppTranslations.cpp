#include "app/AppTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// One load per file name the locale suggests (de_AT, de, ...): a few file look-ups, no directory listing.
bool installFirstFound(QCoreApplication &app, const QLocale &locale, const QString &name, const QStringList &folders)
{
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace

namespace AppTranslations {

QString folder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
}

bool install(QCoreApplication &app, const QLocale &locale)
{
    installFirstFound(app, locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    return installFirstFound(app, locale, QStringLiteral("glarewell"), {folder(), QStringLiteral(":/i18n")});
}

} // namespace AppTranslations
