/*
 * Tests how AssetLocator finds shipped files in each folder layout, which translation folders
 * AppTranslations searches, how renderLogoPixmap falls back from SVG to PNG to the icon, and how
 * LinuxAutostart builds its Exec line and writes and removes its entry. Several tests move the
 * working directory into temporary folders, so init() saves it and cleanup() restores it for the
 * next slot. The fixtures are written into QTemporaryDir folders, which are deleted when each test
 * returns.
 */
#include "app/AppTranslations.h"
#include "app/AssetLocator.h"
#include "platform/linux/LinuxAutostart.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 10×10 image filled with pure green, so a rendered logo's centre pixel must read (0, 255, 0).
const char kSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                    R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";

// Creates the parent folders first. A failed QVERIFY only returns from this helper, but the
// failure is still recorded for the test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A 16×16 image of one colour, so after scaling to any size its centre pixel still has that
// colour.
void writeImage(const QString &path, const QColor &colour, const char *format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, format));
}

} // namespace

// Finding the files shipped with the program, drawing the logo with its fallbacks, and the autostart entry.
class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void init() { m_previousDir = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_previousDir); }

    void findsAssetsOfTheBuild()
    {
        // The build copies assets/ next to the program; the test binaries sit one level below it.
        const QString logo = AssetLocator::findAssetPath(QStringLiteral("assets/logo.svg"));
        QVERIFY(!logo.isEmpty());
        QVERIFY(QFileInfo(logo).isAbsolute());
        QVERIFY(!AssetLocator::findAssetPath(QStringLiteral("assets/app.ico")).isEmpty());
    }

    // The file exists only under the working directory: the result is its absolute path, and a
    // missing file gives an empty string.
    void findsAssetInWorkingDirectoryLast()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("assets/only-here.txt")), "x");
        QDir::setCurrent(dir.path());
        QCOMPARE(AssetLocator::findAssetPath(QStringLiteral("assets/only-here.txt")),
                 QFileInfo(dir.filePath(QStringLiteral("assets/only-here.txt"))).absoluteFilePath());
        QCOMPARE(AssetLocator::findAssetPath(QStringLiteral("assets/missing.txt")), QString());
    }

    // Where the program finds its files in each layout it runs from; the working directory holds none of them.
    void findsAssetsOfEachLayout_data()
    {
        // Paths are relative to a temporary root; an empty expected value means the file must not
        // be found.
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build folder: beside the executable")
            << "build" << QStringList{QStringLiteral("build/assets/logo.svg")} << "build/assets/logo.svg";
        QTest::newRow("test folder: one level up")
            << "build/tests" << QStringList{QStringLiteral("build/assets/logo.svg")} << "build/assets/logo.svg";
        QTest::newRow("installed: share/glarewell")
            << "usr/bin" << QStringList{QStringLiteral("usr/share/glarewell/assets/logo.svg")}
            << "usr/share/glarewell/assets/logo.svg";
        QTest::newRow("installed under /usr/local")
            << "usr/local/bin" << QStringList{QStringLiteral("usr/local/share/glarewell/assets/logo.svg")}
            << "usr/local/share/glarewell/assets/logo.svg";
        // Together with the next two rows this fixes the order: beside the executable, then
        // share/glarewell, then the folder above.
        QTest::newRow("beside the executable wins over share")
            << "usr/bin"
            << QStringList{QStringLiteral("usr/bin/assets/logo.svg"),
                           QStringLiteral("usr/share/glarewell/assets/logo.svg")}
            << "usr/bin/assets/logo.svg";
        QTest::newRow("share wins over the folder above")
            << "usr/bin"
            << QStringList{QStringLiteral("usr/assets/logo.svg"), QStringLiteral("usr/share/glarewell/assets/logo.svg")}
            << "usr/share/glarewell/assets/logo.svg";
        QTest::newRow("another program's share folder is not ours")
            << "usr/bin" << QStringList{QStringLiteral("usr/share/other/assets/logo.svg")} << QString();
    }
    void findsAssetsOfEachLayout()
    {
        QFETCH(QString, executableDir);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QTemporaryDir emptyWorkingDir;
        for (const QString &file : files) {
            writeFile(root.filePath(file), "x");
        }
        // The executable folder is created even when no file lies in it, so only the asset's own
        // location varies.
        QVERIFY(QDir().mkpath(root.filePath(executableDir)));
        // An empty working directory, so a match there cannot hide a failed search of the layout.
        QDir::setCurrent(emptyWorkingDir.path());
        const QString found =
            AssetLocator::findAssetPath(QStringLiteral("assets/logo.svg"), root.filePath(executableDir));
        // The expected path is made absolute under the root; "not found" stays an empty QString.
        QCOMPARE(found, expected.isEmpty() ? QString() : QDir(root.path()).absoluteFilePath(expected));
    }

    void translationFoldersOfEachLayout_data()
    {
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QStringList>("expected");
        // A plain path computation, so the folders need not exist: /work/build gives its own
        // translations folder, then /work/share/glarewell/translations.
        QTest::newRow("build folder") << "/work/build"
                                      << QStringList{QStringLiteral("/work/build/translations"),
                                                     QStringLiteral("/work/share/glarewell/translations")};
        QTest::newRow("installed") << "/usr/bin"
                                   << QStringList{QStringLiteral("/usr/bin/translations"),
                                                  QStringLiteral("/usr/share/glarewell/translations")};
    }
    void translationFoldersOfEachLayout()
    {
        QFETCH(QString, executableDir);
        QFETCH(QStringList, expected);
        QCOMPARE(AppTranslations::folders(executableDir), expected);
    }

    void logoFallbacks_data()
    {
        // Rows: the SVG wins when present, a PNG logo is used before the icon even when the icon
        // exists, the icon comes next, and with nothing the result is transparent.
        QTest::addColumn<bool>("svg");
        QTest::addColumn<bool>("png");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("svg only renders the svg") << true << false << false << QColor(0, 255, 0);
        QTest::newRow("png is scaled") << false << true << true << QColor(0, 0, 255);
        QTest::newRow("neither logo uses the icon") << false << false << true << QColor(255, 0, 0);
        QTest::newRow("nothing gives a transparent image") << false << false << false << QColor(0, 0, 0, 0);
    }
    void logoFallbacks()
    {
        QFETCH(bool, svg);
        QFETCH(bool, png);
        QFETCH(bool, icon);
        QFETCH(QColor, expected);
        QTemporaryDir dir;
        QString logoPath;
        if (svg) {
            // The upper-case extension still yields green, so the SVG is recognised whatever the
            // case of its suffix.
            logoPath = dir.filePath(QStringLiteral("logo.SVG"));
            writeFile(logoPath, kSvg);
        } else if (png) {
            logoPath = dir.filePath(QStringLiteral("logo.png"));
            writeImage(logoPath, Qt::blue, "PNG");
        }
        QString iconPath;
        if (icon) {
            iconPath = dir.filePath(QStringLiteral("app.png"));
            writeImage(iconPath, Qt::red, "PNG");
        }
        // 40 pixels are asked for, so the 10-pixel SVG and the 16-pixel PNGs must all come back
        // scaled to 40×40; the centre pixel is (20, 20).
        const QImage image = AssetLocator::renderLogoPixmap(logoPath, iconPath, 40).toImage();
        QCOMPARE(image.size(), QSize(40, 40));
        const QColor centre = image.pixelColor(20, 20);
        // A transparent result is checked by alpha alone.
        if (expected.alpha() == 0) {
            QCOMPARE(centre.alpha(), 0);
        } else {
            QCOMPARE(centre.rgb(), expected.rgb());
        }
    }

    // A file named .svg that does not parse falls back to the icon rather than giving an empty
    // image.
    void brokenSvgFallsBackToIcon()
    {
        QTemporaryDir dir;
        const QString logoPath = dir.filePath(QStringLiteral("logo.svg"));
        writeFile(logoPath, "<svg this is not");
        const QString iconPath = dir.filePath(QStringLiteral("app.png"));
        writeImage(iconPath, Qt::red, "PNG");
        QCOMPARE(AssetLocator::renderLogoPixmap(logoPath, iconPath, 24).toImage().pixelColor(12, 12).rgb(),
                 QColor(Qt::red).rgb());
    }

    void autostartExecLine_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/usr/bin/glarewell"
                               << "/usr/bin/glarewell --background";
        QTest::newRow("space") << "/opt/my apps/glarewell"
                               << "\"/opt/my apps/glarewell\" --background";
        QTest::newRow("dollar and quote") << "/opt/a$b\"c/glarewell"
                                          << "\"/opt/a\\\\$b\\\\\"c/glarewell\" --background";
        QTest::newRow("percent") << "/opt/100%/glarewell"
                                 << "/opt/100%%/glarewell --background";
        QTest::newRow("backslash") << "/opt/a\\b/glarewell"
                                   << "\"/opt/a\\\\\\\\b/glarewell\" --background";
    }
    void autostartExecLine()
    {
        QFETCH(QString, executable);
        QFETCH(QString, expected);
        QCOMPARE(LinuxAutostart::execLine(executable, {QStringLiteral("--background")}), expected);
    }

    void autostartEntryIsWrittenAndRemoved()
    {
        QTemporaryDir dir;
        // Points the entry at the temporary folder, so the test writes nothing into the user's
        // real autostart folder.
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        LinuxAutostart autostart;
        QCOMPARE(LinuxAutostart::entryPath(), dir.filePath(QStringLiteral("autostart/glarewell.desktop")));
        QVERIFY(!autostart.isEnabled());
        QVERIFY(autostart.setEnabled(true, QStringLiteral("/opt/my apps/glarewell"), {QStringLiteral("--background")}));
        QVERIFY(autostart.isEnabled());
        // Type is read through QSettings, but Exec is checked in the raw bytes, where the quotes
        // and escapes stay exactly as written.
        QSettings entry(LinuxAutostart::entryPath(), QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
        QFile file(LinuxAutostart::entryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\nExec=\"/opt/my apps/glarewell\" --background\n"));
        QVERIFY(autostart.setEnabled(false, QString(), {}));
        QVERIFY(!autostart.isEnabled());
        // Disabling when no entry exists still reports success.
        QVERIFY(autostart.setEnabled(false, QString(), {}));
        qunsetenv("XDG_CONFIG_HOME");
    }

private:
    // The working directory before each test, restored in cleanup().
    QString m_previousDir;
};

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
