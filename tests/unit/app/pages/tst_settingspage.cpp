#include "TempStore.h"
#include "app/MainWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QLabel>
#include <QtTest>

// The Settings page as the main window fills it.
class TestSettingsPage : public QObject {
    Q_OBJECT

    static QLabel *summaryLabel(QWidget &window)
    {
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->text().startsWith(QLatin1String("Mode: "))) {
                return label;
            }
        }
        return nullptr;
    }

private slots:
    // The summary shows the live health score: 87 on a fresh store, and it follows the settings that move it.
    void summaryShowsTheHealthScore_data()
    {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fresh store") << false << "Mode: Reading\nHealth score: 87\nProtection: Disabled";
        QTest::newRow("protection on") << true << "Mode: Reading\nHealth score: %1\nProtection: Enabled";
    }
    void summaryShowsTheHealthScore()
    {
        QFETCH(bool, protection);
        QFETCH(QString, expected);
        TempStore store;
        FakePlatform platform;
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        MainWindow window(platform.services(), &clock);
        window.state().setProtectionEnabled(protection);
        window.settingsPage(); // pages are built on first use
        QLabel *summary = summaryLabel(window);
        QVERIFY(summary);
        if (expected.contains(QLatin1String("%1"))) {
            QVERIFY(window.state().healthScore() != 87); // the case shows a score other than the fresh one
            expected = expected.arg(window.state().healthScore());
        }
        QCOMPARE(summary->text(), expected);
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
