/*
 * Tests MiniWindowControl, which builds a MiniFloatingWindow only when settings call for it and
 * shows it the time left on a relax QTimer that the test owns. apply() rereads the AppState
 * settings and creates, shows or hides the window. refresh() copies the timer's remaining time
 * into the window, and a tick timer repeats that while the window is shown.
 */
#include "TempStore.h"
#include "app/runtime/MiniWindowControl.h"
#include "state/AppState.h"
#include "ui/mini/MiniFloatingWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The mini window follows its settings and the relax timer.
class TestMiniWindowControl : public QObject {
    Q_OBJECT

private slots:
    void showsTheRelaxCountdown()
    {
        TempStore store;
        AppState state;
        QTimer relax;
        // Started at 20 minutes to match the interval set below, so the window's total and
        // remaining time agree.
        relax.start(20 * 60000);
        MiniWindowControl control(state, relax);
        control.apply();
        // With the window setting off by default, apply() builds nothing at all.
        QCOMPARE(control.window(), nullptr); // off by default: nothing built

        state.setRelaxIntervalMinutes(20);
        state.setMiniFloatingWindowEnabled(true);
        control.apply();
        MiniFloatingWindow *window = control.window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->progressStyle());
        QCOMPARE(window->total(), qint64(20 * 60000));
        // Just under 20 minutes, because a little time has passed since the timer started.
        QVERIFY(window->remaining() > 19 * 60000);
        QVERIFY(control.tickTimer()->isActive());
        // Placed in the corner that cornerOf gives for the primary screen's available area.
        QCOMPARE(window->pos(), MiniFloatingWindow::cornerOf(QGuiApplication::primaryScreen()->availableGeometry()));

        // Every second while on show, not only at the foreground check.
        relax.start(125400);
        // 125400 ms is 2 min 5.4 s, so the text starts with "02:" once a tick has read the
        // restarted timer; 2.5 s allows for more than one one-second tick.
        QTRY_COMPARE_WITH_TIMEOUT(MiniFloatingWindow::countdownText(window->remaining()).left(3), QStringLiteral("02:"),
                                  2500);

        relax.stop();
        control.refresh();
        // A stopped timer counts as no time left.
        QCOMPARE(window->remaining(), qint64(0));

        // Switching off the relax reminder hides the window and stops ticking, even though the
        // mini window setting itself is still on.
        state.setRelaxEyesReminderEnabled(false);
        control.apply();
        QVERIFY(!window->isVisible());
        QVERIFY(!control.tickTimer()->isActive());
    }

    // Style and translucency as the design says: only "progress" is the bar, and the percentage counts only
    // while automatic translucency is on.
    void styleAndOpacity_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<double>("opacity");
        // Only lowercase "progress" gives the bar style.
        QTest::newRow("progress, translucent 80") << "progress" << true << true << 0.8;
        // With automatic translucency off, the 80 percent setting is ignored and the window stays
        // fully opaque.
        QTest::newRow("window, opaque") << "window" << false << false << 1.0;
        // The capital letter loses the bar style, but the opacity still follows the percentage
        // because automatic translucency is on.
        QTest::newRow("Progress with a capital") << "Progress" << true << false << 0.8;
    }
    void styleAndOpacity()
    {
        QFETCH(QString, style);
        QFETCH(bool, automatic);
        QFETCH(bool, progress);
        QFETCH(double, opacity);
        TempStore store;
        AppState state;
        QTimer relax;
        MiniWindowControl control(state, relax);
        state.setMiniFloatingWindowEnabled(true);
        state.setMiniFloatingWindowStyle(style);
        state.setMiniFloatingAutoTranslucent(automatic);
        state.setMiniFloatingTransparencyPercent(80);
        control.apply();
        QCOMPARE(control.window()->progressStyle(), progress);
        // Compared within 0.01 because the opacity is a floating-point value.
        QVERIFY(qAbs(control.window()->windowOpacity() - opacity) < 0.01);
    }
};

QTEST_MAIN(TestMiniWindowControl)
#include "tst_miniwindowcontrol.moc"
