#pragma once

#include <QPixmap>
#include <QString>

// Files shipped with the program, looked up next to the executable (a build folder), in share/glarewell/ beside the
// executable's folder (an installed program: /usr/bin/glarewell reads /usr/share/glarewell/), in the directories
// above the executable and in the working directory.
namespace AssetLocator {

// The first of those places that holds the file, for a program whose executable is in applicationDir, as an absolute
// path; empty when none does.
QString findAssetPath(const QString &relative, const QString &applicationDir);
// The same for this program.
QString findAssetPath(const QString &relative);
QPixmap renderLogoPixmap(const QString &logoPath, const QString &iconPath, int size);
// The logo file to use: the PNG when present, else the SVG (may be empty when neither exists).
QString logoPath();

} // namespace AssetLocator
