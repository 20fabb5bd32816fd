/*
 * Tests how AppState loads its store file. Each case writes the file as raw text, builds AppState
 * with a ManualClock at kNow inside its own scope, reads values through the preference catalog's
 * getters, and then compares the file's bytes once AppState is gone. Values edited by hand load as
 * Qt converts them, with no setter limits and nothing written back. Lines that QSettings would
 * decode as unsafe or unexpected data streams are removed by SettingsFileScreen before loading,
 * with the original file kept aside, while every stream QSettings writes itself for values the
 * store holds stays byte for byte.
 */
#include "PreferenceCatalog.h"
#include "TempStore.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "state/SettingsFileScreen.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTime>
#include <QtTest>
#include <numeric>

namespace {

// The day the tests run on. The stores below already have this day open and their backfill done, so that
// start-up has no screen-time bookkeeping to write.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));
// Each line ends in a newline, so a test can append its own key line straight after; callers put
// the [General] header in front.
const QByteArray kSettledDay = "usageDayKey=2026-03-14\n"
                               "exerciseDayKey=2026-03-14\n"
                               "usageBackfilled=true\n";

// Writes the store file the way a user would edit it by hand; returns its exact bytes.
QByteArray writeStoreFile(const TempStore &store, const QByteArray &body)
{
    // Creates the store's folder first so that the open below does not fail for a missing
    // directory.
    QDir().mkpath(QFileInfo(store.storeFile()).path());
    QFile file(store.storeFile());
    // A failed open returns an empty array; callers check for that, so a write that never happened
    // fails the test instead of comparing nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    file.write(body);
    file.close();
    return body;
}

QByteArray readStoreFile(const TempStore &store)
{
    QFile file(store.storeFile());
    // A missing or unreadable file gives an empty array, which differs from any body that was
    // written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsLoad : public QObject {
    Q_OBJECT

private slots:
    // Each row holds a key, the raw text after '=' as a user would type it, and the value the
    // key's getter must return.
    void handEditedValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("expected");

        const auto row = [](const char *name, const char *key, const char *text, const QVariant &expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << QByteArray(text) << expected;
        };
        // Stored numbers are taken as they are: no setter limit applies on load.
        row("pomodoro work above limit", "pomodoroWorkMinutes", "500", 500);
        row("focus height below limit", "focusHeightPixels", "10", 10);
        row("intensity negative", "filterIntensity", "-20", -20);
        row("delay limit above limit", "relaxDelayLimit", "99", 99);
        row("focus mode not normalised", "focusMode", "Blur", QStringLiteral("Blur"));
        // Wrong types convert by Qt's rules.
        row("int from words", "relaxIntervalMinutes", "abc", 0);
        row("int from fraction", "relaxDurationSeconds", "12.7", 0);
        row("bool from yes", "protectionEnabled", "yes", true);
        // Qt turns any non-empty string other than "0" or "false" (in any case) into true, so "no"
        // reads as true.
        row("bool from no", "protectionEnabled", "no", true);
        row("bool from 0", "startWithWindows", "0", false);
        row("bool from FALSE", "startWithWindows", "FALSE", false);
        row("bool from empty", "startWithWindows", "", false);
        row("string from number", "magicToolbarPlacement", "42", QStringLiteral("42"));
        // The quotes keep the comma inside one string; unquoted, QSettings would read a list of
        // two strings.
        row("quoted string with comma", "relaxMusicPath", "\"/music/Bach, Air.mp3\"",
            QStringLiteral("/music/Bach, Air.mp3"));
        row("colour as hex text", "focusColor", "#00ff00", QColor(0, 255, 0));
        // The text is in #AARRGGBB form, so the first hex pair is the alpha: 0x80 is 128.
        row("colour with alpha", "magicToolbarColor", "\"#80ffffff\"", QColor(255, 255, 255, 128));
        row("colour by name", "selectedFilterColor", "red", QColor(255, 0, 0));
        row("time as text", "exerciseReminderTime", "07:30", QTime(7, 30));
        row("time with seconds", "dayStartTime", "06:45:10", QTime(6, 45, 10));
        row("time 24:00 is midnight", "nightStartTime", "24:00", QTime(0, 0));
        // A list of things that are not rules is kept as it is; rule users skip such elements.
        row("rules as a list of words", "appRules", "a, b", QVariantList{QStringLiteral("a"), QStringLiteral("b")});
        // Values that cannot be a colour, a time or a list at all are treated as absent.
        row("colour garbage", "focusColor", "garbage", QColor(0, 0, 0));
        row("colour empty", "magicToolbarColor", "", QColor(120, 90, 255));
        row("colour as number list", "selectedFilterColor", "255, 0, 0", QColor(255, 87, 34));
        row("time out of range", "nightStartTime", "25:99", QTime(19, 0));
        row("time garbage", "autoDarkDayStartTime", "soon", QTime(8, 0));
        row("time empty", "exerciseReminderTime", "", QTime(9, 0));
        // Text with no comma is not a list, so the rules fall back to the empty default, while "a,
        // b" above loads as a list of words.
        row("rules as plain text", "appRules", "notepad.exe", QVariantList());
        row("rules as number", "appRules", "7", QVariantList());
    }

    void handEditedValue()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, text);
        QFETCH(QVariant, expected);
        // QVERIFY on the getter fails the row when the key has no entry in the catalog.
        const PreferenceEntry entry = preferenceEntry(key);
        QVERIFY(entry.get);
        TempStore store;
        // The file holds the header, the settled-day keys and then the single edited line.
        const QByteArray before =
            writeStoreFile(store, "[General]\n" + kSettledDay + key.toLatin1() + '=' + text + '\n');
        QVERIFY(!before.isEmpty());
        {
            ManualClock clock(kNow);
            AppState state(nullptr, &clock);
            QCOMPARE(entry.get(state), expected);
        }
        // Loading must not write anything back, not even the converted value.
        QCOMPARE(readStoreFile(store), before);
    }

    // A whole store edited by hand, with foreign groups and counters: every value lands where it belongs, the
    // other preferences keep their defaults, and loading leaves the file byte for byte as it was.
    void handEditedStoreLoadsWithoutWritingBack()
    {
        // The file mixes values outside their ranges, text where a colour, a time or a list
        // belongs, a counter holding words, a key the catalog does not know and a second group,
        // [cloud].
        TempStore store;
        const QByteArray before = writeStoreFile(store, "[General]\n"
                                                        "protectionEnabled=true\n"
                                                        "filterIntensity=250\n"
                                                        "dimmingStrength=-7\n"
                                                        "focusColor=garbage\n"
                                                        "selectedFilterColor=#4caf50\n"
                                                        "dayStartTime=noon\n"
                                                        "nightStartTime=20:30\n"
                                                        "appRules=notepad.exe\n"
                                                        "hotkeyToggleProtection=Ctrl+Alt+P\n"
                                                        "todayScreenSeconds=3600\n"
                                                        "sessionsOver20=abc\n"
                                                        "usageDayKey=2026-03-14\n"
                                                        "exerciseDayKey=2026-03-14\n"
                                                        "usageBackfilled=true\n"
                                                        "usageHistory=[]\n"
                                                        "strayKey=left alone\n"
                                                        "\n"
                                                        "[cloud]\n"
                                                        "accessToken=abc\n");
        {
            ManualClock clock(kNow);
            AppState state(nullptr, &clock);
            QCOMPARE(state.protectionEnabled(), true);
            QCOMPARE(state.filterIntensity(), 250);
            QCOMPARE(state.dimmingStrength(), -7);
            QCOMPARE(state.focusColor(), QColor(0, 0, 0));
            QCOMPARE(state.selectedFilterColor(), QColor(76, 175, 80));
            QCOMPARE(state.currentModeName(), QStringLiteral("Relax"));
            // "noon" is not a readable time, so dayStartTime keeps its 08:00 default and is
            // checked again by the catalog loop.
            QCOMPARE(state.dayStartTime(), QTime(8, 0));
            QCOMPARE(state.nightStartTime(), QTime(20, 30));
            QCOMPARE(state.appRules(), QVariantList());
            QCOMPARE(state.hotkeyToggleProtection(), QStringLiteral("Ctrl+Alt+P"));
            QCOMPARE(state.todayScreenSeconds(), 3600);
            // The counter's text "abc" converts to 0 rather than failing the load.
            QCOMPARE(state.sessionsOver20(), 0);
            QCOMPARE(state.usageDayKey(), QStringLiteral("2026-03-14"));
            QCOMPARE(state.usageBackfilled(), true);
            // Every catalog entry not named in the list must still equal its default; focusColor,
            // dayStartTime and appRules are left out of the list because their unreadable values
            // load as defaults.
            for (const PreferenceEntry &entry : preferenceCatalog()) {
                // Static, so the list is built once rather than on each pass of the loop.
                static const QStringList edited = {
                    QStringLiteral("protectionEnabled"),     QStringLiteral("filterIntensity"),
                    QStringLiteral("dimmingStrength"),       QStringLiteral("selectedFilterColor"),
                    QStringLiteral("currentModeName"),       QStringLiteral("nightStartTime"),
                    QStringLiteral("hotkeyToggleProtection")};
                if (!edited.contains(entry.key)) {
                    QCOMPARE(entry.get(state), entry.defaultValue);
                }
            }
        }
        QCOMPARE(readStoreFile(store), before);
    }

    // Values QSettings would decode as data streams that claim more than they hold, or that are not what a store
    // holds: the lines go, the file as it was is kept aside, the key has its default and every other value loads.
    void unsafeStreamValueIsRemovedBeforeLoading_data()
    {
        // line is the whole key=value line to plant in the file; key names the preference whose
        // getter must fall back to its default.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");

        // Lists reserve room for every element they claim before reading one: four billion values.
        QTest::newRow("list of four billion")
            << QByteArray("appRules=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)") << "appRules";
        QTest::newRow("string list of four billion")
            << QByteArray("appRules=@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)") << "appRules";
        QTest::newRow("map claiming more than it holds")
            << QByteArray("appRules=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x10)") << "appRules";
        // The stream sits inside a @DateTime value, so the screen has to look inside other @ kinds
        // as well, not only @Variant.
        QTest::newRow("list inside a date-time stream")
            << QByteArray("appRules=@DateTime(\\0\\0\\0\\t\\0\\xff\\xff\\xff\\xff)") << "appRules";
        // The '@' can be written as an escape, the value quoted or padded, or be one element of a list.
        QTest::newRow("escaped at sign") << QByteArray("appRules=\\x40Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)")
                                         << "appRules";
        QTest::newRow("octal at sign") << QByteArray("appRules=\\100Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)")
                                       << "appRules";
        QTest::newRow("quoted with blanks")
            << QByteArray("appRules = \"@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\"  ") << "appRules";
        QTest::newRow("list element") << QByteArray("appRules=a, @Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)")
                                      << "appRules";
        // A backslash at the end of a line continues the value on the next line, so the screen
        // must join the two lines as QSettings does.
        QTest::newRow("continued over a line break")
            << QByteArray("appRules=@Variant(\\0\\0\\0\\t\\\n\\xff\\xff\\xff\\xff)") << "appRules";
        // Types that are named by text, or that a store never holds.
        QTest::newRow("type named by text")
            << QByteArray("startWithWindows=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5QList\\0)") << "startWithWindows";
        QTest::newRow("unknown type") << QByteArray("focusColor=@Variant(\\0\\0\\0\\x7f)") << "focusColor";
        QTest::newRow("polygon") << QByteArray("focusColor=@Variant(\\0\\0\\0G\\xff\\xff\\xff\\xff)") << "focusColor";
        QTest::newRow("colour cut short") << QByteArray("focusColor=@Variant(\\0\\0\\0\\x43\\x1)") << "focusColor";
        // Forty lists nested one inside the next, each claiming a single element, with the
        // innermost holding one small value.
        QByteArray nested = "appRules=@Variant(";
        for (int depth = 0; depth < 40; ++depth) {
            nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
        }
        QTest::newRow("lists forty deep") << nested + "\\0\\0\\0\\x2\\0\\0\\0\\x1)"
                                          << "appRules";
        // Read by recursion in Qt: deep enough to run the reader out of stack.
        QTest::newRow("lists two hundred thousand deep")
            << "appRules=@Variant(" + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\x1").repeated(200000) + ")"
            << "appRules";
    }

    void unsafeStreamValueIsRemovedBeforeLoading()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        const PreferenceEntry entry = preferenceEntry(key);
        QVERIFY(entry.get);
        TempStore store;
        // A good value before the bad line, one after it and a [cloud] group show that dropping a
        // line spares its neighbours and other groups.
        const QByteArray before = writeStoreFile(store, "[General]\n" + kSettledDay + "filterIntensity=33\n" + line +
                                                            "\nfocusMode=blur\n\n[cloud]\ndeviceId=d-1\n");
        QVERIFY(!before.isEmpty());
        {
            ManualClock clock(kNow);
            AppState state(nullptr, &clock);
            // The planted key falls back to its default while the values around it load as
            // written.
            QCOMPARE(entry.get(state), entry.defaultValue);
            QCOMPARE(state.filterIntensity(), 33);
            QCOMPARE(state.focusMode(), QStringLiteral("blur"));
        }
        const QByteArray after = readStoreFile(store);
        // The file's text is printed on failure to show what the screen left in place.
        QVERIFY2(!after.contains(line), after.constData());
        QVERIFY2(after.contains("filterIntensity=33") && after.contains("deviceId=d-1"), after.constData());
        // Reopening through QSettings confirms that the [cloud] group still parses after the line
        // was removed.
        const auto settings = TempStore::open();
        QCOMPARE(settings->value(QStringLiteral("cloud/deviceId")).toString(), QStringLiteral("d-1"));
        // Named like the store: ".conf" for the program's own file, ".ini" where tests keep INI files (Windows).
        const QFileInfo storeFile(store.storeFile());
        // The name of the file kept aside carries the clock's time, 2026-03-14 10:00:00 as
        // 20260314-100000, and the store's own suffix.
        QFile aside(storeFile.dir().filePath(QStringLiteral("GlarewellWindows.unreadable-20260314-100000.") +
                                             storeFile.suffix()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy kept aside holds the file as it was before the screen ran, bad line included.
        QCOMPARE(aside.readAll(), before);
        // As private as the store itself.
        QCOMPARE(aside.permissions(), QFile::permissions(store.storeFile()));
    }

    // Everything QSettings itself writes for the kinds of values a store holds stays, byte for byte.
    void storedValuesOfEveryKindStay()
    {
        // Values of every kind the store may hold are written through QSettings itself: nested
        // lists and maps, a colour with alpha, a time, a date, date-times in three time specs,
        // bytes including 0xff and ')', and strings that start with '@' or look like a stream.
        TempStore store;
        const QVariantMap rule = {{QStringLiteral("process"), QStringLiteral("vlc.exe")},
                                  {QStringLiteral("mode"), QStringLiteral("Movie")},
                                  {QStringLiteral("enabled"), true},
                                  {QStringLiteral("minutes"), 25}};
        const QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("appRules"), QVariantList{rule, QStringLiteral("x"), 5, QVariantList{1.5, QVariant()}}},
            {QStringLiteral("one"), QVariantList{rule}},
            {QStringLiteral("empty"), QVariantList()},
            {QStringLiteral("focusColor"), QColor(10, 20, 30, 40)},
            {QStringLiteral("dayStartTime"), QTime(7, 15, 30)},
            {QStringLiteral("day"), QDate(2026, 3, 14)},
            {QStringLiteral("local"), QDateTime(QDate(2026, 3, 14), QTime(10, 0))},
            {QStringLiteral("utc"), QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC)},
            {QStringLiteral("offset"), QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::OffsetFromUTC, 3600)},
            {QStringLiteral("words"), QStringList{QStringLiteral("@a"), QStringLiteral("b, c")}},
            {QStringLiteral("bytes"), QByteArray("\0\xff)", 3)},
            {QStringLiteral("map"),
             QVariantMap{{QStringLiteral("inner"), QVariantMap{{QStringLiteral("k"), QChar(u'c')}}}}},
            {QStringLiteral("hash"), QVariantHash{{QStringLiteral("n"), qint64(1) << 40}}},
            {QStringLiteral("text"), QStringLiteral("@Variant(not a stream)")},
            {QStringLiteral("cloud/expiresAt"), qint64(1773482400)}};
        {
            // The scope ends the QSettings object, which syncs it to disk before the file is read.
            const auto settings = TempStore::open();
            for (const auto &entry : values) {
                settings->setValue(entry.first, entry.second);
            }
            // The settled-day keys stop start-up from adding its own bookkeeping, so the bytes can
            // be compared afterwards.
            settings->setValue(QStringLiteral("usageDayKey"), QStringLiteral("2026-03-14"));
            settings->setValue(QStringLiteral("exerciseDayKey"), QStringLiteral("2026-03-14"));
            settings->setValue(QStringLiteral("usageBackfilled"), true);
        }
        const QByteArray before = readStoreFile(store);
        // Without stream-encoded lines in the file, the check that nothing is dropped would prove
        // nothing.
        QVERIFY2(before.contains("@Variant(") && before.contains("@DateTime("), before.constData());
        QCOMPARE(SettingsFileScreen::screen(before).droppedLines, QStringList());
        {
            ManualClock clock(kNow);
            AppState state(nullptr, &clock);
            QCOMPARE(state.dayStartTime(), QTime(7, 15, 30));
            QCOMPARE(state.focusColor(), QColor(10, 20, 30, 40));
        }
        QCOMPARE(readStoreFile(store), before);
        // No copy was put aside, since nothing was dropped.
        QCOMPARE(QDir(QFileInfo(store.storeFile()).path()).entryList({QStringLiteral("*unreadable*")}), QStringList());
        const auto settings = TempStore::open();
        // Each value reads back through QSettings equal to what was written.
        for (const auto &entry : values) {
            QCOMPARE(settings->value(entry.first), entry.second);
        }
    }

    // Lines QSettings reads differently from how they look: comments, quoted line breaks, a byte order mark.
    void screenReadsLinesAsQSettingsDoes_data()
    {
        // text is the raw file; dropped lists exactly the lines the screen removes, without their
        // line endings.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("dropped");

        // A value the screen drops when QSettings would read it as a value; the rows vary only
        // where it sits.
        const QByteArray bad = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)";
        // QSettings skips a line that starts with ';', so nothing on it is loaded and nothing is
        // dropped.
        QTest::newRow("comment line") << QByteArray(";a=" + bad + "\nb=1\n") << QStringList();
        // Everything after ';' in a value is a comment, so the stream is not part of the value.
        QTest::newRow("after a comment") << QByteArray("a=1 ;x=" + bad + "\n") << QStringList();
        // The byte order mark is skipped, so the first line still reads as a=…; the dropped line
        // is listed without the mark.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf"
                                                       "a=" +
                                                       bad + "\n")
                                         << QStringList{QString::fromLatin1("a=" + bad)};
        // The quoted value runs across the line break, so both physical lines form one entry and
        // are dropped together.
        QTest::newRow("quoted line break")
            << QByteArray("a=\"x\ny\", " + bad + "\nb=2\n") << QStringList{QString::fromLatin1("a=\"x\ny\", " + bad)};
        // Inside a section header the stream names a group and is never decoded.
        QTest::newRow("section header") << QByteArray("[" + bad + "]\nk=v\n") << QStringList();
        // chopped(1) removes the closing ')' and " x" follows, so the value never forms a whole
        // stream.
        QTest::newRow("no closing bracket") << QByteArray("a=" + bad.chopped(1) + " x\n") << QStringList();
        // A doubled '@' stands for a literal '@' in a string, which is how QSettings itself writes
        // the "text" value above.
        QTest::newRow("double at sign") << QByteArray("a=@" + bad + "\n") << QStringList();
        // With CRLF endings both bad lines go, each listed without its "\r", and the good line
        // between them stays.
        QTest::newRow("two bad lines") << QByteArray("a=" + bad + "\r\nb=1\r\nc=" + bad + "\r\n")
                                       << QStringList{QString::fromLatin1("a=" + bad), QString::fromLatin1("c=" + bad)};
    }

    void screenReadsLinesAsQSettingsDoes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, dropped);
        const SettingsFileScreen::Result result = SettingsFileScreen::screen(text);
        QCOMPARE(result.droppedLines, dropped);
        // What is left reads as the text did, less the dropped lines, and passes the screen.
        QCOMPARE(SettingsFileScreen::screen(result.text).droppedLines, QStringList());
        // The text shrinks by exactly the dropped lines' bytes, so each dropped line leaves its
        // line break, and any byte order mark, in place.
        QCOMPARE(result.text.size(), text.size() - std::accumulate(dropped.begin(), dropped.end(), qsizetype(0),
                                                                   [](qsizetype sum, const QString &line) {
                                                                       return sum + line.toUtf8().size();
                                                                   }));
    }

    void storeWithNonMapRuleElementsKeepsThem()
    {
        TempStore store;
        const QVariantMap real = {{QStringLiteral("process"), QStringLiteral("vlc.exe")},
                                  {QStringLiteral("mode"), QStringLiteral("Movie")}};
        {
            const auto settings = TempStore::open();
            // Besides the map, the rules hold a string and a number, neither of which is a rule.
            settings->setValue(QStringLiteral("appRules"), QVariantList{QStringLiteral("x"), 5, real});
        }
        AppState state;
        // The two elements that are not rules load alongside the map, unchanged.
        QCOMPARE(state.appRules(), (QVariantList{QStringLiteral("x"), 5, real}));
        state.removeAppRule(0);
        state.addAppRule(QStringLiteral("A.EXE"), QStringLiteral("pause"));
        // Removing index 0 drops the string and the added rule goes at the end, leaving 5, the map
        // and the new rule, so the map now sits at index 1.
        QCOMPARE(state.appRules().size(), 3);
        QCOMPARE(state.appRules().at(1), QVariant(real));
    }

    void storeIsTheNativeFileOfTheOrganisationAndApplication()
    {
        TempStore store;
        {
            // AppState built with no clock uses its default store; the scope ends it before the
            // file is read.
            AppState state;
            state.setProtectionEnabled(true);
            state.setFocusMode(QStringLiteral("blur"));
        }
        const QByteArray text = readStoreFile(store);
        // Finding the setters' values in the file that TempStore names shows that AppState's
        // default store is that file.
        QVERIFY2(text.contains("protectionEnabled=true"), text.constData());
        QVERIFY2(text.contains("focusMode=blur"), text.constData());
    }
};

QTEST_GUILESS_MAIN(TestSettingsLoad)
#include "tst_settingsload.moc"
