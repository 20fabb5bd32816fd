/*
 * Checks the Reminders tab: every check box, combo box, spin box, slider and path row writes its
 * AppState setting; the password dialog flow; refresh showing settings without writing them back;
 * and typed paths surviving the window's periodic refresh. Most tests use Fixture, which builds a
 * store, a manual clock, an AppState on that clock and the tab, in that order. Widgets are found
 * by their visible text or accessible name through two small helpers, and the file, folder and
 * colour dialogs are replaced by injected lambdas. Data-driven slots pair a widget with the
 * settings key it must write, and the test reads that key back through settings().
 */
#include "ModalResponder.h"
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/RemindersTab.h"
#include "app/runtime/AppRuntime.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Returns the first descendant of type T whose accessibleName equals name, or nullptr; many
// controls sit next to a separate label, so their accessible name is the lookup handle.
template <typename T> T *named(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->accessibleName() == name) {
            return widget;
        }
    }
    return nullptr;
}

// Like named but matches text(), so T must have a text() member, such as a check box or button.
template <typename T> T *withText(QWidget *root, const QString &text)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}

// Members are built in declaration order, so the clock exists before the AppState that uses it and
// the state before the tab; destruction runs the other way, taking down the tab first.
struct Fixture {
    TempStore store;
    ManualClock clock;
    AppState state{nullptr, &clock};
    RemindersTab tab{state};
    // Reads the raw stored value by key, so tests check what reached settings and not only the
    // getter.
    QVariant stored(const QString &key) { return state.settings().value(key); }
};

} // namespace

class RemindersTabTest : public QObject {
    Q_OBJECT

private slots:
    void checksDriveTheirSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // Each row pairs a check box's visible text with the settings key it toggles.
        QTest::newRow("enable") << "Enable reminder"
                                << "relaxEyesReminderEnabled";
        QTest::newRow("awake") << "Keep screen awake"
                               << "relaxKeepScreenOnEnabled";
        QTest::newRow("pomodoro") << "Pomodoro technique mode"
                                  << "pomodoroEnabled";
        QTest::newRow("fade") << "Fade in / fade out"
                              << "relaxFadeEnabled";
        QTest::newRow("lock") << "Lock Windows at the end of the break"
                              << "relaxLockAtEnd";
        QTest::newRow("resume") << "Allow \"Resume Work\" button during a break"
                                << "relaxAllowResumeEnabled";
        QTest::newRow("password") << "Require password to skip"
                                  << "relaxPasswordEnabled";
        QTest::newRow("random wallpaper") << "Random lock-screen wallpaper"
                                          << "relaxRandomWallpaperEnabled";
        QTest::newRow("mini window") << "Show desktop mini floating window"
                                     << "miniFloatingWindowEnabled";
        QTest::newRow("translucent") << "Automatically translucent"
                                     << "miniFloatingAutoTranslucent";
    }
    void checksDriveTheirSettings()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        Fixture f;
        QCheckBox *check = withText<QCheckBox>(&f.tab, text);
        QVERIFY2(check, qPrintable(text));
        const bool before = check->isChecked();
        // Clicking twice checks both directions without knowing the default: the stored value must
        // flip and then flip back.
        check->click();
        QCOMPARE(f.stored(key).toBool(), !before);
        check->click();
        QCOMPARE(f.stored(key).toBool(), before);
    }

    void choicesStoreTheirValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // Each row gives a combo box's accessible name, the index to pick and the stored result;
        // for example index 3 of Interval stores 90 minutes.
        QTest::newRow("fourth interval") << "Interval" << 3 << "relaxIntervalMinutes" << QVariant(90);
        QTest::newRow("fifth duration") << "Duration" << 4 << "relaxDurationSeconds" << QVariant(900);
        QTest::newRow("simplified") << "Notification mode:" << 1 << "relaxNotificationMode" << QVariant("simplified");
        QTest::newRow("none") << "Notification mode:" << 2 << "relaxNotificationMode" << QVariant("none");
        QTest::newRow("mini window style") << "Style:" << 1 << "miniFloatingWindowStyle" << QVariant("window");
    }
    void choicesStoreTheirValues()
    {
        QFETCH(QString, label);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        Fixture f;
        QComboBox *combo = named<QComboBox>(&f.tab, label);
        QVERIFY(combo);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so it is emitted by hand as a user pick would.
        emit combo->activated(index);
        // Both sides are compared as strings, so rows with int values and rows with string values
        // share one check.
        QCOMPARE(f.stored(key).toString(), value.toString());
    }

    void numbersStoreTheirValues_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("suffix");
        // Each row gives a spin box's accessible name, a value, the key it must reach and the
        // suffix shown after the number.
        QTest::newRow("work") << "Every" << 50 << "pomodoroWorkMinutes"
                              << " min work";
        QTest::newRow("rest") << "Rest" << 10 << "pomodoroRestMinutes"
                              << " min";
        QTest::newRow("snoozes") << "Snooze limit" << 5 << "relaxDelayLimit"
                                 << " times";
        QTest::newRow("idle") << "Pause when idle >" << 15 << "relaxPauseOnIdleMinutes"
                              << " min (0 = off)";
        QTest::newRow("mini transparency") << "Transparency:" << 40 << "miniFloatingTransparencyPercent"
                                           << "%";
    }
    void numbersStoreTheirValues()
    {
        QFETCH(QString, label);
        QFETCH(int, value);
        QFETCH(QString, key);
        QFETCH(QString, suffix);
        Fixture f;
        QSpinBox *spin = named<QSpinBox>(&f.tab, label);
        QVERIFY(spin);
        QCOMPARE(spin->suffix(), suffix);
        spin->setValue(value);
        QCOMPARE(f.stored(key).toInt(), value);
    }

    void transparencySliderShowsPercent()
    {
        Fixture f;
        QSlider *slider = named<QSlider>(&f.tab, "Transparency");
        QVERIFY(slider);
        QCOMPARE(slider->maximum(), 100);
        slider->setValue(40);
        QCOMPARE(f.state.relaxTransparencyPercent(), 40);
        // The percent label next to the slider is found by its own accessible name and must follow
        // the slider.
        QCOMPARE(named<QLabel>(&f.tab, "Transparency value")->text(), QStringLiteral("40%"));
    }

    void fileRowsTakeTypedAndChosenPaths_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("key");
        QTest::newRow("alert") << "Alert sound (WAV) at break end"
                               << "WAV files (*.wav);;All files (*.*)"
                               << "relaxAlertSoundPath";
        QTest::newRow("music") << "Music during break"
                               << "Audio files (*.wav *.mp3 *.ogg *.flac);;All files (*.*)"
                               << "relaxMusicPath";
        QTest::newRow("wallpaper") << "Custom wallpaper"
                                   << "Image files (*.png *.jpg *.jpeg *.bmp);;All files (*.*)"
                                   << "relaxWallpaperPath";
    }
    void fileRowsTakeTypedAndChosenPaths()
    {
        QFETCH(QString, label);
        QFETCH(QString, filter);
        QFETCH(QString, key);
        Fixture f;
        QLineEdit *edit = named<QLineEdit>(&f.tab, label);
        QVERIFY(edit);
        // The placeholder text of each path edit equals its row label.
        QCOMPARE(edit->placeholderText(), label);
        edit->setText(QStringLiteral("/typed/path"));
        // setText does not emit editingFinished, and the tab stores typed paths only when editing
        // finishes, so the signal is emitted by hand.
        emit edit->editingFinished();
        QCOMPARE(f.stored(key).toString(), QStringLiteral("/typed/path"));

        QString askedTitle, askedFilter, answer = QStringLiteral("/chosen/file");
        // The injected chooser records the title and filter it was asked for and returns answer,
        // read at call time.
        f.tab.setFileChooser([&](const QString &title, const QString &fileFilter) {
            askedTitle = title;
            askedFilter = fileFilter;
            return answer;
        });
        // The browse button for a row is found by the row label plus " select".
        named<QPushButton>(&f.tab, label + " select")->click();
        QCOMPARE(askedTitle, label);
        QCOMPARE(askedFilter, filter);
        // A chosen file fills the edit and is stored at once, with no editingFinished needed.
        QCOMPARE(edit->text(), QStringLiteral("/chosen/file"));
        QCOMPARE(f.stored(key).toString(), QStringLiteral("/chosen/file"));

        // An empty string from the chooser means the dialog was cancelled.
        answer.clear(); // cancelled: nothing changes
        named<QPushButton>(&f.tab, label + " select")->click();
        QCOMPARE(f.stored(key).toString(), QStringLiteral("/chosen/file"));
    }

    void wallpaperFolderFromEditOrBrowse()
    {
        Fixture f;
        // The folder row differs from the file rows: its placeholder is fixed text and its button
        // is found by the text "Browse".
        QLineEdit *folder = named<QLineEdit>(&f.tab, "Wallpaper folder:");
        QVERIFY(folder);
        QCOMPARE(folder->placeholderText(), QStringLiteral("Folder containing wallpapers..."));
        folder->setText(QStringLiteral("/pictures"));
        emit folder->editingFinished();
        QCOMPARE(f.state.relaxWallpaperFolder(), QStringLiteral("/pictures"));
        QString askedTitle;
        f.tab.setFolderChooser([&](const QString &title) {
            askedTitle = title;
            return QStringLiteral("/other");
        });
        withText<QPushButton>(&f.tab, "Browse")->click();
        QCOMPARE(askedTitle, QStringLiteral("Select wallpaper folder"));
        QCOMPARE(f.state.relaxWallpaperFolder(), QStringLiteral("/other"));
        QCOMPARE(folder->text(), QStringLiteral("/other"));
    }

    void setPasswordFlow_data()
    {
        QTest::addColumn<int>("answer"); // 0 cancel, 1 text, 2 empty
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("set") << 1 << true << "Break password set.";
        QTest::newRow("empty clears") << 2 << false << "Break password cleared.";
        QTest::newRow("cancel keeps") << 0 << true << "";
    }
    void setPasswordFlow()
    {
        QFETCH(int, answer);
        QFETCH(bool, hasPassword);
        QFETCH(QString, message);
        Fixture f;
        // An existing password is set first, so each row can show whether it was replaced, cleared
        // or kept.
        f.state.setRelaxPassword(QStringLiteral("old"));
        // The responses are scripted before the click because the dialogs it opens are modal;
        // responder.idle() is checked afterwards.
        ModalResponder responder;
        // Cancelling the input dialog leads to no message box, so only the other two cases queue
        // an acknowledgement.
        if (answer == 0) {
            responder.cancelInput();
        } else {
            responder.enterText(answer == 1 ? QStringLiteral("new one") : QString());
            responder.acknowledgeMessage();
        }
        withText<QPushButton>(&f.tab, "Set password")->click();
        QVERIFY(responder.idle());
        QCOMPARE(responder.inputTitles, QStringList{"Set break password"});
        QCOMPARE(responder.inputLabels, QStringList{"Enter a password to skip breaks (leave empty to clear):"});
        QCOMPARE(f.state.hasRelaxPassword(), hasPassword);
        // Only "set" accepts the new password, and only "cancel keeps" still accepts the old one;
        // for "empty clears" both checks fail.
        QCOMPARE(f.state.verifyRelaxPassword(QStringLiteral("new one")), answer == 1);
        QCOMPARE(f.state.verifyRelaxPassword(QStringLiteral("old")), answer == 0);
        // A message box is expected only when the row has message text, and when it does its title
        // must be "Glarewell".
        QCOMPARE(responder.messageTexts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(responder.messageTitles, QStringList{"Glarewell"});
        }
    }

    void refreshShowsSettingsWithoutWritingBack()
    {
        Fixture f;
        f.state.setRelaxIntervalMinutes(60);
        f.state.setRelaxDurationSeconds(90); // not one of the offered durations
        f.state.setPomodoroWorkMinutes(25);
        f.state.setRelaxTransparencyPercent(20);
        f.state.setRelaxMusicPath(QStringLiteral("/m.ogg"));
        f.state.setRelaxNotificationMode(QStringLiteral("none"));
        f.state.setRelaxLockAtEnd(true);
        // The spy is attached after the setup writes, so any signal it counts comes from refresh
        // writing back.
        QSignalSpy changes(&f.state, &AppState::stateChanged);
        f.tab.refresh();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(named<QComboBox>(&f.tab, "Interval")->currentText(), QStringLiteral("60 min"));
        // A stored 90 s is not among the offered durations, yet the combo shows "90 s" and the
        // setting stays 90, so refresh must not snap it to an offered choice.
        QCOMPARE(named<QComboBox>(&f.tab, "Duration")->currentText(), QStringLiteral("90 s"));
        QCOMPARE(named<QSpinBox>(&f.tab, "Every")->value(), 25);
        QCOMPARE(named<QSlider>(&f.tab, "Transparency")->value(), 20);
        QCOMPARE(named<QLabel>(&f.tab, "Transparency value")->text(), QStringLiteral("20%"));
        QCOMPARE(named<QLineEdit>(&f.tab, "Music during break")->text(), QStringLiteral("/m.ogg"));
        QCOMPARE(named<QComboBox>(&f.tab, "Notification mode:")->currentText(), QStringLiteral("No rest notification"));
        QVERIFY(withText<QCheckBox>(&f.tab, "Lock Windows at the end of the break")->isChecked());
        QCOMPARE(f.state.relaxDurationSeconds(), 90);
    }

    // A usage tick (every 30 s of activity) refreshes the whole window: it never touches a path the user is
    // typing, and the text reaches the setting when the edit is finished.
    void typedPathSurvivesUsageTicks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::newRow("alert") << "Alert sound (WAV) at break end"
                               << "relaxAlertSoundPath";
        QTest::newRow("music") << "Music during break"
                               << "relaxMusicPath";
        QTest::newRow("wallpaper") << "Custom wallpaper"
                                   << "relaxWallpaperPath";
        QTest::newRow("folder") << "Wallpaper folder:"
                                << "relaxWallpaperFolder";
    }
    void typedPathSurvivesUsageTicks()
    {
        QFETCH(QString, label);
        QFETCH(QString, key);
        TempStore store;
        // A fixed start time on a manual clock and a FakePlatform give a full MainWindow with no
        // real timers or system calls.
        ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        FakePlatform platform;
        MainWindow window(platform.services(), &clock);
        // The tab must be current and the window active so the line edit can take focus and
        // receive typed keys.
        window.switchPage(1);
        window.protectPage()->tabs()->setCurrentIndex(ProtectPage::RemindersTabIndex);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit *edit = named<QLineEdit>(window.protectPage(), label);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("/home/me/Mus"));
        // With the fake idle value at 0, the two trackUsage calls run the window's refresh while
        // the edit still holds unfinished text.
        platform.idle->idle = 0;
        window.runtime().trackUsage();
        window.runtime().trackUsage();
        QCOMPARE(edit->text(), QStringLiteral("/home/me/Mus"));
        // The half-typed path has not been stored: the setting is still empty.
        QCOMPARE(window.state().settings().value(key).toString(), QString());

        QTest::keyClicks(edit, QStringLiteral("ic/rain.ogg"));
        // Return makes QLineEdit emit editingFinished, which commits the whole path.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window.state().settings().value(key).toString(), QStringLiteral("/home/me/Music/rain.ogg"));
        // After the commit, another refresh shows the stored path, so the edit keeps the same
        // text.
        window.runtime().trackUsage();
        QCOMPARE(edit->text(), QStringLiteral("/home/me/Music/rain.ogg"));
    }

    void buttonsPreviewAndReset()
    {
        Fixture f;
        QSignalSpy preview(&f.tab, &RemindersTab::previewRequested);
        withText<QPushButton>(&f.tab, "Test Relax Reminder")->click();
        QCOMPARE(preview.count(), 1);
        f.state.setRelaxTransparencyPercent(70);
        f.state.setRelaxPassword(QStringLiteral("pw"));
        // Reset Defaults writes the defaults straight into AppState: transparency goes back to 0
        // and the break password is cleared.
        withText<QPushButton>(&f.tab, "Reset Defaults")->click();
        QCOMPARE(f.state.relaxTransparencyPercent(), 0);
        QVERIFY(!f.state.hasRelaxPassword());
    }
};

QTEST_MAIN(RemindersTabTest)
#include "tst_reminderstab.moc"
