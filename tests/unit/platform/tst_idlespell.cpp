/*
 * Table-driven tests of two small pieces. IdleSpell is fed a sequence of idle, active and lost
 * events and then asked for the idle time at a given clock reading.
 * DesktopSession::familyFromGlobals turns the interface names a Wayland compositor advertises into
 * a compositor family. For IdleSpell each row checks both the optional result of idleMilliseconds
 * and known(), which must agree.
 */
#include "platform/IdleSpell.h"
#include "platform/linux/DesktopSession.h"

#include <QtTest>

// Idle time from sources that report edges (idle after a threshold, input again), and the compositor family that a
// Wayland compositor's globals show.
class TestIdleSpell : public QObject {
    Q_OBJECT

private slots:
    // Events as "i<now>,<already idle>", "a" (active), "l" (lost); then the idle time asked at `askAt`.
    void idleTime_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<qint64>("askAt");
        QTest::addColumn<qint64>("expected"); // -1: unknown
        QTest::newRow("never reported") << QStringList{} << qint64(1000) << qint64(-1);
        QTest::newRow("active") << QStringList{"a"} << qint64(1000) << qint64(0);
        QTest::newRow("idle after the threshold") << QStringList{"i10000,5000"} << qint64(10000) << qint64(5000);
        // The idle time is the report plus the time since the edge: 70000 - 10000 + 5000 = 65000.
        QTest::newRow("idle grows with the clock") << QStringList{"i10000,5000"} << qint64(70000) << qint64(65000);
        QTest::newRow("input ends the spell") << QStringList{"i10000,5000", "a"} << qint64(70000) << qint64(0);
        // Only the latest spell counts: 60000 - 50000 + 5000 = 15000, with nothing carried over
        // from the first.
        QTest::newRow("a second spell starts afresh")
            << QStringList{"i10000,5000", "a", "i50000,5000"} << qint64(60000) << qint64(15000);
        // Asked at 9000, before the edge at 10000, the sum would be -1000; the result is held at
        // zero instead.
        QTest::newRow("a clock read before the edge") << QStringList{"i10000,0"} << qint64(9000) << qint64(0);
        // The -50 is taken as 0, so asked 100 ms after the edge the answer is 100.
        QTest::newRow("a negative report counts as none") << QStringList{"i10000,-50"} << qint64(10100) << qint64(100);
        // Losing the source makes the time unknown, until a later report (next row) restores it.
        QTest::newRow("lost while idle") << QStringList{"i10000,5000", "l"} << qint64(70000) << qint64(-1);
        QTest::newRow("lost, then back") << QStringList{"a", "l", "a"} << qint64(70000) << qint64(0);
    }

    void idleTime()
    {
        QFETCH(QStringList, events);
        QFETCH(qint64, askAt);
        QFETCH(qint64, expected);
        IdleSpell spell;
        for (const QString &event : events) {
            if (event.startsWith(QLatin1Char('i'))) {
                const QStringList parts = event.mid(1).split(QLatin1Char(','));
                // The number after 'i' is the clock at the edge, and the number after the comma is
                // the idle time already passed at that moment.
                spell.becameIdle(parts.at(0).toLongLong(), parts.at(1).toLongLong());
            } else if (event == QLatin1String("a")) {
                spell.becameActive();
            } else {
                spell.lost();
            }
        }
        const std::optional<qint64> idle = spell.idleMilliseconds(askAt);
        // A -1 in the table means no value and known() false; any other number means both are
        // present.
        QCOMPARE(idle.has_value(), expected >= 0);
        QCOMPARE(spell.known(), expected >= 0);
        if (idle) {
            QCOMPARE(*idle, expected);
        }
    }

    void compositorFamily_data()
    {
        QTest::addColumn<QList<QByteArray>>("globals");
        QTest::addColumn<int>("family");
        const QList<QByteArray> common{"wl_compositor", "wl_shm", "wl_seat", "xdg_wm_base", "wl_output"};
        QTest::newRow("no compositor") << QList<QByteArray>{} << int(DesktopSession::Family::X11);
        QTest::newRow("mutter") << common + QList<QByteArray>{"gtk_shell1", "zwp_idle_inhibit_manager_v1"}
                                << int(DesktopSession::Family::Gnome);
        // The layer shell alone would mean wlroots; here the plasma shell global decides for KDE.
        QTest::newRow("KWin, which offers the layer shell too")
            << common + QList<QByteArray>{"zwlr_layer_shell_v1", "org_kde_plasma_shell", "org_kde_kwin_idle"}
            << int(DesktopSession::Family::Kde);
        // org_kde_kwin_idle without the plasma shell does not make a compositor KDE.
        QTest::newRow("sway") << common + QList<QByteArray>{"zwlr_layer_shell_v1", "org_kde_kwin_idle"}
                              << int(DesktopSession::Family::Wlroots);
        QTest::newRow("another wlroots compositor")
            << common + QList<QByteArray>{"zwlr_layer_shell_v1"} << int(DesktopSession::Family::Wlroots);
        QTest::newRow("an unknown compositor") << common << int(DesktopSession::Family::OtherWayland);
    }

    void compositorFamily()
    {
        QFETCH(QList<QByteArray>, globals);
        QFETCH(int, family);
        QCOMPARE(int(DesktopSession::familyFromGlobals(globals)), family);
    }
};

QTEST_MAIN(TestIdleSpell)
#include "tst_idlespell.moc"
