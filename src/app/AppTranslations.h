#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's texts and Qt's own (standard buttons, file dialogs) in the user's language, when catalogues for it
// are found; without them every text stays in English.
namespace AppTranslations {

// The folder beside the executable that holds the compiled catalogues ("translations").
QString folder();

// Installs glarewell_<language>.qm from folder() (or from the resources under ":/i18n") and Qt's qtbase_<language>.qm
// from Qt's translations folder, each only when found. Returns whether the program's own catalogue was found.
bool install(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace AppTranslations
