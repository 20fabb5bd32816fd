/*
 * Checks the Settings page as MainWindow builds it on first request: the summary label, the six
 * cards in a two-column grid, the performance and autostart switches, and the reset flow. Each
 * case sets up a temporary store and a FakePlatform, whose autostart fake records whether an entry
 * exists and with which arguments. Message boxes are answered by a ModalResponder, so the
 * confirmation and the notice that follows need no user. storeContents() takes a snapshot of every
 * stored key, so a cancelled reset can be shown to have written nothing.
 */
#include "ModalResponder.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/SettingsPage.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "state/Preference.h"
#include "ui/widgets/GlassCard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

// The Settings page as the main window fills it: the summary, the cards in their grid, the switches, and the
// reset behind its confirmation.
class TestSettingsPage : public QObject {
    Q_OBJECT

    template <typename T> static T *findByText(QWidget &root, const QString &text)
    {
        // Returns the first descendant of type T whose text matches exactly, or nullptr when none
        // does.
        for (T *widget : root.findChildren<T *>()) {
            if (widget->text() == text) {
                return widget;
            }
        }
        return nullptr;
    }

    // Every value in the store, to see that nothing was written.
    static QVariantMap storeContents()
    {
        // Opens the store fresh, so the values are read back from the store rather than from the
        // state's cached copy.
        const auto settings = TempStore::open();
        QVariantMap values;
        for (const QString &key : settings->allKeys()) {
            values.insert(key, settings->value(key));
        }
        return values;
    }

    // Finds the summary by its "Mode: " prefix, since the label has no object name to look up.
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
        // The %1 is filled in at run time with the state's live score, because turning protection
        // on moves it away from 87.
        QTest::newRow("protection on") << true << "Mode: Reading\nHealth score: %1\nProtection: Enabled";
    }
    void summaryShowsTheHealthScore()
    {
        QFETCH(bool, protection);
        QFETCH(QString, expected);
        TempStore store;
        FakePlatform platform;
        // A fixed clock keeps the score from depending on when the test runs.
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        MainWindow window(platform.services(), &clock);
        window.state().setProtectionEnabled(protection);
        // The return value is not needed here; the call only makes the page, and so the summary
        // label, exist.
        window.settingsPage(); // pages are built on first use
        QLabel *summary = summaryLabel(window);
        QVERIFY(summary);
        if (expected.contains(QLatin1String("%1"))) {
            // This guards that the two rows really differ, so the second row cannot pass by
            // showing the fresh score.
            QVERIFY(window.state().healthScore() != 87); // the case shows a score other than the fresh one
            expected = expected.arg(window.state().healthScore());
        }
        QCOMPARE(summary->text(), expected);
    }

    void cardsInTheirGrid()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services());
        QGridLayout *grid = window.settingsPage()->cardGrid();
        const QStringList titles = {QStringLiteral("Desktop Summary"), QStringLiteral("Smart Performance"),
                                    QStringLiteral("Cloud Sync"),      QStringLiteral("Devices"),
                                    QStringLiteral("Updates"),         QStringLiteral("Reset Settings")};
        // Only the summary and Cloud Sync cards are drawn in the strong style.
        const QList<bool> strong = {true, false, true, false, false, false};
        QCOMPARE(grid->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            // The cards fill the grid row by row, two per row: card i goes to row i / 2, column i
            // % 2, so card 3 (Devices) sits at row 1, column 1.
            auto *card = qobject_cast<GlassCard *>(grid->itemAtPosition(i / 2, i % 2)->widget());
            QVERIFY(card);
            // The card's first row is its title, on its own or in a header with the help button.
            QWidget *first = card->layout()->itemAt(0)->widget();
            auto *title = qobject_cast<QLabel *>(first);
            if (!title) {
                // Cards with a help button wrap their title in a header widget, so the title is
                // searched for inside it by object name.
                title = first->findChild<QLabel *>(QStringLiteral("SectionTitle"));
            }
            QVERIFY(title);
            QCOMPARE(title->objectName(), QStringLiteral("SectionTitle"));
            QCOMPARE(title->text(), titles.at(i));
            QCOMPARE(card->strong(), strong.at(i));
        }
        // Equal stretch keeps the two columns the same width as the window is resized.
        QCOMPARE(grid->columnStretch(0), grid->columnStretch(1));
    }

    // Each smart performance switch sets its preference, and shows a change made elsewhere.
    void smartPerformanceSwitches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("preference"); // gaming, battery, thermal
        QTest::newRow("gaming") << "Gaming mode" << 0;
        QTest::newRow("battery") << "Battery-aware mode" << 1;
        QTest::newRow("thermal") << "Thermal-aware mode" << 2;
    }
    void smartPerformanceSwitches()
    {
        QFETCH(QString, text);
        QFETCH(int, preference);
        // Indexed by the preference column, in the order gaming, battery, thermal.
        const Preference<bool> *performance[] = {&Pref::gamingModeEnabled, &Pref::batteryAwareEnabled,
                                                 &Pref::thermalAwareEnabled};
        const Preference<bool> &bound = *performance[preference];
        const QString key = QString::fromLatin1(bound.key);
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services());
        // Calls the preference's getter through its member-function pointer, so one lambda reads
        // whichever preference this row picked.
        const auto value = [&] { return (window.state().*bound.get)(); };
        auto *box = findByText<QCheckBox>(*window.settingsPage(), text);
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(value());
        // The click must reach the store itself and not only the in-memory state.
        QCOMPARE(TempStore::open()->value(key).toBool(), true);
        window.state().resetAllSettings();
        QVERIFY(!value());
        // The checkbox may be updated only after the event loop runs, so the check polls until it
        // clears.
        QTRY_VERIFY(!box->isChecked());
    }

    // The background start switch writes the autostart entry as well as the setting.
    void startAtLoginSwitch()
    {
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services());
        auto *box = findByText<QCheckBox>(*window.settingsPage(),
                                          QStringLiteral("Start Glarewell in the background when Windows starts"));
        QVERIFY(box);
        // On a fresh store the switch is on and the autostart entry already exists.
        QVERIFY(box->isChecked());
        QVERIFY(platform.autostart->enabled);
        box->click();
        QVERIFY(!window.state().startWithWindows());
        QVERIFY(!platform.autostart->enabled);
        box->click();
        QVERIFY(window.state().startWithWindows());
        QVERIFY(platform.autostart->enabled);
        // The entry is written with "--background" so the app starts hidden at login.
        QCOMPARE(platform.autostart->lastArguments, QStringList{QStringLiteral("--background")});
    }

    // Only the confirmed reset changes anything: cancelling (by its button or Escape) leaves every setting and
    // the store as they were. The reset itself restores the defaults, says so, and puts the autostart entry
    // back in line with the restored setting.
    void resetConfirmation_data()
    {
        QTest::addColumn<int>("answer"); // 0 Cancel, 1 Escape, 2 Reset
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("reset") << 2;
    }
    void resetConfirmation()
    {
        QFETCH(int, answer);
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services());
        AppState &state = window.state();
        state.setFilterIntensity(80);
        state.setGamingModeEnabled(true);
        state.setProtectionEnabled(true);
        // Autostart is turned off before the snapshot, so a reset that wrongly went ahead would
        // show up as the entry coming back.
        window.state().setStartWithWindows(false);
        const QVariantMap before = storeContents();

        ModalResponder responder;
        QString informative;
        QString resetText;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The handler records the box's texts, default button and icon before answering, because
        // the box is gone once it is answered.
        responder.answerMessage([&](QMessageBox *box) {
            informative = box->informativeText();
            resetText = box->button(QMessageBox::Reset)->text();
            defaultButton = box->standardButton(box->defaultButton());
            icon = box->icon();
            if (answer == 0) {
                box->button(QMessageBox::Cancel)->click();
            } else if (answer == 1) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(QMessageBox::Reset)->click();
            }
        });
        if (answer == 2) {
            // A confirmed reset is followed by a second, information box that only needs
            // acknowledging.
            responder.acknowledgeMessage();
        }
        auto *reset = findByText<QPushButton>(*window.settingsPage(), QStringLiteral("Reset all settings"));
        QVERIFY(reset);
        QCOMPARE(reset->objectName(), QStringLiteral("DangerAction"));
        reset->click();
        // Both boxes must have been answered, so no modal dialog is left open.
        QVERIFY(responder.idle());

        QCOMPARE(responder.messageTitles.value(0), QStringLiteral("Reset all settings?"));
        QCOMPARE(responder.messageTexts.value(0),
                 QStringLiteral("This will reset every Glarewell preference to its default value."));
        QCOMPARE(informative, QStringLiteral("Your screen-time history, daily reports and health score will not be "
                                             "affected. This cannot be undone."));
        QCOMPARE(resetText, QStringLiteral("Reset all settings"));
        // Cancel is the default button, so pressing Enter does not reset anything.
        QCOMPARE(defaultButton, QMessageBox::Cancel);
        QCOMPARE(icon, QMessageBox::Warning);
        if (answer != 2) {
            // The short wait gives a wrongly shown second box time to appear before only one title
            // is checked.
            QTest::qWait(50);
            QCOMPARE(responder.messageTitles.size(), 1);
            QCOMPARE(state.filterIntensity(), 80);
            QVERIFY(state.gamingModeEnabled());
            QVERIFY(state.protectionEnabled());
            QVERIFY(!platform.autostart->enabled);
            // Cancelling must leave the stored keys and values exactly as they were in the
            // snapshot.
            QCOMPARE(storeContents(), before);
            return;
        }
        QCOMPARE(responder.messageTitles.value(1), QStringLiteral("Settings reset"));
        QCOMPARE(responder.messageTexts.value(1),
                 QStringLiteral("All preferences have been restored to their defaults."));
        // 52 is the filter intensity the reset restores, in place of the 80 set above.
        QCOMPARE(state.filterIntensity(), 52);
        QVERIFY(!state.gamingModeEnabled());
        QVERIFY(!state.protectionEnabled());
        // Reset turns startWithWindows back on and writes the autostart entry again to match.
        QVERIFY(state.startWithWindows());
        QVERIFY(platform.autostart->enabled);
    }
};

// Builds the test runner for this class; the moc include provides its slot table.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
