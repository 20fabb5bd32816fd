/*
 * Checks the wording each desktop gives the Settings and Protect pages. Every Linux text must be
 * non-empty and free of the word "Windows", while every matching Windows text must contain it. A
 * few Linux texts are also pinned exactly. A page built with one wording must show that wording's
 * texts and none of the other's. The data slots pair the same field of both wordings in each row,
 * so one check runs per field.
 */
#include "TempStore.h"
#include "WidgetLookup.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/SettingsPage.h"
#include "platform/DesktopWording.h"
#include "platform/linux/LinuxIdentity.h"
#include "state/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {

// Every text on the page a user reads: labels, check boxes and buttons.
QStringList textsOf(QWidget *root)
{
    // Labels are collected before buttons. Callers only use contains() and filter(), so the order
    // never matters.
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        texts << label->text();
    }
    // QAbstractButton covers check boxes as well as push buttons, so both kinds of control are
    // searched by this one loop.
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        texts << button->text();
    }
    return texts;
}

} // namespace

// The texts that name the session: Windows keeps its words, this desktop speaks of logging in and out.
class TestDesktopWording : public QObject {
    Q_OBJECT

private slots:
    void linuxNamesTheLogin_data()
    {
        QTest::addColumn<QString>("linux");
        QTest::addColumn<QString>("windows");
        // Each row below pairs the same field from both sets. A field added to DesktopWording is
        // only checked here once a row is added for it.
        const DesktopWording linux = LinuxIdentity().wording();
        const DesktopWording windows = DesktopWording::windows();
        QTest::newRow("background start") << linux.startInBackground << windows.startInBackground;
        QTest::newRow("keeps running") << linux.keepsRunning << windows.keepsRunning;
        QTest::newRow("tray entry") << linux.trayStartEntry << windows.trayStartEntry;
        QTest::newRow("lock at the end") << linux.lockAtBreakEnd << windows.lockAtBreakEnd;
        QTest::newRow("what a break blocks") << linux.breakBlocks << windows.breakBlocks;
        QTest::newRow("auto dark summary") << linux.autoDarkSummary << windows.autoDarkSummary;
        QTest::newRow("auto dark day and night") << linux.autoDarkDayNight << windows.autoDarkDayNight;
        QTest::newRow("auto dark switch") << linux.autoDarkSwitch << windows.autoDarkSwitch;
    }
    void linuxNamesTheLogin()
    {
        QFETCH(QString, linux);
        QFETCH(QString, windows);
        // An empty Linux text would pass the "no Windows" check by itself, so emptiness is
        // rejected first.
        QVERIFY(!linux.isEmpty());
        QVERIFY2(!linux.contains(QStringLiteral("Windows")), qPrintable(linux));
        // Together with the check above, this proves that in every row the two wordings really
        // differ.
        QVERIFY2(windows.contains(QStringLiteral("Windows")), qPrintable(windows));
    }

    void linuxTexts()
    {
        const DesktopWording words = LinuxIdentity().wording();
        // Only these fields are pinned word for word. keepsRunning is checked by its ending, so
        // its opening words may change.
        QCOMPARE(words.startInBackground, QStringLiteral("Start Glarewell in the background when you log in"));
        // The ending names both logging out and shutting down, so a text that mentions only one of
        // them fails.
        QVERIFY(words.keepsRunning.endsWith(QStringLiteral("until you log out or shut down.")));
        QCOMPARE(words.lockAtBreakEnd, QStringLiteral("Lock the screen at the end of the break"));
        QCOMPARE(words.trayStartEntry, QStringLiteral("Start at login"));
    }

    // The pages show the words they are given, and no Windows text is left behind on this desktop.
    void pagesShowTheDesktopsWords_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("login session") << true;
        QTest::newRow("Windows") << false;
    }
    void pagesShowTheDesktopsWords()
    {
        QFETCH(bool, login);
        TempStore store;
        AppState state;
        // The two data rows swap the roles of the wordings. The same test therefore proves that
        // each page takes its words from the constructor and not from the platform it runs on.
        const DesktopWording words = login ? DesktopWording::loginSession() : DesktopWording::windows();
        const DesktopWording other = login ? DesktopWording::windows() : DesktopWording::loginSession();
        SettingsPage settings(state, words);
        ProtectPage protect(state, words);
        const QStringList texts = textsOf(&settings) + textsOf(&protect);

        // These three texts must sit on check boxes and on the named page. A label with the same
        // text would not satisfy findWithText<QCheckBox>.
        QVERIFY(findWithText<QCheckBox>(&settings, words.startInBackground));
        QVERIFY(findWithText<QCheckBox>(&protect, words.lockAtBreakEnd));
        QVERIFY(findWithText<QCheckBox>(&protect, words.autoDarkSwitch));
        for (const QString &text : {words.keepsRunning, words.breakBlocks}) {
            QVERIFY2(texts.contains(text), qPrintable(text));
        }
        // Finding any of the other wording's texts means some control kept a hard-coded or
        // wrong-platform string.
        for (const QString &text : {other.startInBackground, other.keepsRunning, other.lockAtBreakEnd,
                                    other.breakBlocks, other.autoDarkSwitch, other.settingsSubtitle}) {
            QVERIFY2(!texts.contains(text), qPrintable(text));
        }
        QVERIFY(texts.contains(words.settingsSubtitle));
        // Only the login-session case can demand no "Windows" at all, because the Windows wording
        // contains it on purpose.
        if (login) {
            // Nothing the two pages show speaks of Windows (the "Windows & Shortcuts" tab means programs' windows).
            const QStringList windows = texts.filter(QStringLiteral("Windows"));
            // Joining with " | " makes the failure message list every offending text at once.
            QVERIFY2(windows.isEmpty(), qPrintable(windows.join(QStringLiteral(" | "))));
        }
    }
};

QTEST_MAIN(TestDesktopWording)
#include "tst_desktopwording.moc"
