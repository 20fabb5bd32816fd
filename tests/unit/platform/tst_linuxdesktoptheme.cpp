#include "platform/linux/gnome/LinuxDesktopTheme.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// GSettings with its keyfile backend in a folder of the test's own, set before GLib reads the environment.
QTemporaryDir &configHome()
{
    static QTemporaryDir dir;
    return dir;
}

QString storedKeys()
{
    QFile file(configHome().filePath(QStringLiteral("glib-2.0/settings/keyfile")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The desktop's light/dark switch on Linux: which one a desktop gets, and GSettings written for real.
class TestLinuxDesktopTheme : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", configHome().path().toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qunsetenv("GSETTINGS_SCHEMA_DIR");
    }

private slots:
    void choose_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("gsettings");
        QTest::addColumn<bool>("plasma");
        QTest::addColumn<int>("chosen");
        using S = LinuxDesktopTheme::Switch;
        QTest::newRow("GNOME") << "GNOME" << true << false << int(S::GnomeSettings);
        QTest::newRow("Ubuntu's GNOME with Plasma's tool installed")
            << "ubuntu:GNOME" << true << true << int(S::GnomeSettings);
        QTest::newRow("KDE") << "KDE" << true << true << int(S::Plasma);
        QTest::newRow("KDE without the tool") << "KDE" << true << false << int(S::GnomeSettings);
        QTest::newRow("another desktop with the tool") << "XFCE" << false << true << int(S::Plasma);
        QTest::newRow("nothing") << "XFCE" << false << false << int(S::None);
    }
    void choose()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, gsettings);
        QFETCH(bool, plasma);
        QFETCH(int, chosen);
        QCOMPARE(int(LinuxDesktopTheme::choose(desktop, gsettings, plasma)), chosen);
    }

    // The GNOME schema is installed: night writes "prefer-dark", day "default", each reaching the store at once.
    void writesTheColourScheme()
    {
        LinuxDesktopTheme theme;
        QVERIFY(theme.canSwitchTheme());
        QCOMPARE(theme.themeSwitch(), LinuxDesktopTheme::Switch::GnomeSettings);
        QVERIFY(theme.applyDarkTheme(true));
        QVERIFY2(storedKeys().contains(QStringLiteral("color-scheme='prefer-dark'")), qPrintable(storedKeys()));
        QVERIFY(theme.applyDarkTheme(false));
        QVERIFY2(storedKeys().contains(QStringLiteral("color-scheme='default'")), qPrintable(storedKeys()));
    }
};

QTEST_MAIN(TestLinuxDesktopTheme)
#include "tst_linuxdesktoptheme.moc"
