#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The program's texts and Qt's own (standard buttons, file dialogs) in the user's language, when catalogues for it
// are found; without them every text stays in English.
namespace AppTranslations {

// The folders that may hold the compiled catalogues, in order: translations/ beside the executable (a build folder),
// then share/glarewell/translations beside the executable's folder (an installed program).
QStringList folders(const QString &applicationDir);

// Installs glarewell_<language>.qm from the first of folders() that has it (or from the resources under ":/i18n") and
// Qt's qtbase_<language>.qm from Qt's translations folder, each only when found. Returns whether the program's own
// catalogue was found.
bool install(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace AppTranslations
