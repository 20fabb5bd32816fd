// render-icons: draws an SVG icon into the PNG sizes of the hicolor icon theme, so that desktops that do not read SVG
// icons (and menus that want an exact size) find one: <output>/<N>x<N>/apps/<name>.png for each size N given.
// Runs at build time with Qt's own SVG renderer, so packaging needs no extra tool.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.size() < 4) {
        err << "usage: render-icons <icon.svg> <output folder> <name> <size>...\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(0));
    if (!renderer.isValid()) {
        err << "render-icons: cannot read " << arguments.at(0) << "\n";
        return 1;
    }
    const QDir output(arguments.at(1));
    const QString name = arguments.at(2);
    for (const QString &sizeText : arguments.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0 || size > 4096) {
            err << "render-icons: not a size: " << sizeText << "\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter);
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = output.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!output.mkpath(folder) || !image.save(path, "PNG")) {
            err << "render-icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
