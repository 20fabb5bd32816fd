/*
 * Tests handing an installer to the system. LinuxInstallerLauncher must pass an existing file to
 * the desktop's handler for file URLs and refuse anything else. Both it and the
 * Unavailable::Installer fallback must stage installers in the same folder under the user's cache.
 * The handler is replaced through QDesktopServices, so the opening is recorded rather than
 * performed.
 */
#include "platform/UnavailableServices.h"
#include "platform/linux/LinuxInstallerLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Stands in for the desktop's default handler of local files, so the hand-over can be watched without
// starting a software installer.
class FileHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Handing a verified installer to the system.
class TestInstallerLauncher : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_handler.opened.clear();
        // QDesktopServices then calls m_handler's open slot for every file URL instead of starting
        // a program; cleanup removes it again after each test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_handler, "open");
    }
    void cleanup() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void linuxOpensThePackageWithItsHandler()
    {
        // The space in the name checks that the path reaches the handler whole, as the URL
        // QUrl::fromLocalFile makes of it.
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("Glarewell 9.0.deb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("package");
        file.close();
        LinuxInstallerLauncher launcher;
        QVERIFY(launcher.launch(path));
        QCOMPARE(m_handler.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void linuxRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "Glarewell-9.0.deb";
        QTest::newRow("folder") << ".";
        QTest::newRow("empty path") << "";
    }
    void linuxRefusesWhatIsNotAFile()
    {
        QFETCH(QString, name);
        LinuxInstallerLauncher launcher;
        // The empty row passes a null string, not the temporary folder itself.
        QVERIFY(!launcher.launch(name.isEmpty() ? QString() : QDir(m_dir.path()).filePath(name)));
        QVERIFY(m_handler.opened.isEmpty());
    }

    void installersWaitInTheUsersCache()
    {
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path()));
        const QString expected = m_dir.path() + QStringLiteral("/Glarewell/update");
        const QString linuxFolder = LinuxInstallerLauncher().stagingFolder();
        const QString fallbackFolder = Unavailable::Installer().stagingFolder();
        // The variable is restored before the comparisons, since a failing QCOMPARE returns at
        // once and would leave it changed for later tests.
        qputenv("XDG_CACHE_HOME", saved);
        QCOMPARE(linuxFolder, expected);
        QCOMPARE(fallbackFolder, expected);
    }

private:
    QTemporaryDir m_dir;
    FileHandler m_handler;
};

QTEST_MAIN(TestInstallerLauncher)
#include "tst_installerlauncher.moc"
