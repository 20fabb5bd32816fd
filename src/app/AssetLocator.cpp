#include "app/AssetLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcAssets, "glarewell.assets", QtWarningMsg)

} // namespace

namespace AssetLocator {

QString findAssetPath(const QString &relative, const QString &applicationDir)
{
    const QDir appDir(applicationDir);
    const QStringList candidates = {
        appDir.filePath(relative),
        appDir.filePath(QStringLiteral("../share/glarewell/") + relative),
        appDir.filePath(QStringLiteral("../") + relative),
        appDir.filePath(QStringLiteral("../../") + relative),
        appDir.filePath(QStringLiteral("../../../") + relative),
        QDir::current().filePath(relative),
    };
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.exists()) {
            // Says which layout the program runs from (build folder or installed); the package test reads it.
            const QString path = QDir::cleanPath(info.absoluteFilePath());
            qCDebug(lcAssets).noquote() << "found" << relative << "at" << path;
            return path;
        }
    }
    qCDebug(lcAssets).noquote() << "not found:" << relative;
    return {};
}

QString findAssetPath(const QString &relative)
{
    return findAssetPath(relative, QCoreApplication::applicationDirPath());
}

QPixmap renderLogoPixmap(const QString &logoPath, const QString &iconPath, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    if (!logoPath.isEmpty()) {
        // Read at the size asked for: a vector image (SVG, where Qt's image plugin for it is installed) is drawn
        // at that size rather than scaled up from its default.
        QImageReader reader(logoPath);
        const QSize natural = reader.size();
        if (natural.isValid()) {
            reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
        }
        const QImage image = reader.read();
        if (!image.isNull()) {
            // Read at its scaled size already, unless the format told no size.
            return QPixmap::fromImage(
                natural.isValid() ? image : image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    if (!iconPath.isEmpty()) {
        // An icon file may not hold an image as large as asked for; scale so callers always get size x size.
        const QPixmap icon = QIcon(iconPath).pixmap(size, size);
        if (!icon.isNull()) {
            return icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return pixmap;
}

QString logoPath()
{
    const QString png = findAssetPath(QStringLiteral("assets/logo.png"));
    return png.isEmpty() ? findAssetPath(QStringLiteral("assets/logo.svg")) : png;
}

} // namespace AssetLocator
