/*
 * Drives the Devices page only through refreshDevices and reads back what its list shows. Each
 * device is a map with device_id, platform, label and an optional last_seen_at. The helpers turn
 * every list entry back into its texts. Data rows cover titles per platform, last-seen parsing of
 * several timestamp forms, and the signed-out, empty and filled list states. Removal is answered
 * through ModalResponder and observed only through the removeRequested signal.
 */
#include "ModalResponder.h"
#include "app/pages/DevicesPage.h"

#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The Devices page: what each row says (platform, this computer, label, last seen), the three states of the
// list, and removing a device behind a question.
class TestDevicesPage : public QObject {
    Q_OBJECT

    static constexpr const char *kThisDevice = "0f0e0d0c-0000-4000-8000-000000000001";

    // An invalid lastSeen leaves the key out entirely. This lets the "missing" row test absence,
    // apart from the "empty" row's empty string.
    static QVariantMap device(const QString &id, const QString &platform, const QString &label,
                              const QVariant &lastSeen = QStringLiteral("2026-03-01T08:15:00.123456+00:00"))
    {
        QVariantMap map{{QStringLiteral("device_id"), id},
                        {QStringLiteral("platform"), platform},
                        {QStringLiteral("label"), label}};
        if (lastSeen.isValid()) {
            map.insert(QStringLiteral("last_seen_at"), lastSeen);
        }
        return map;
    }

    // The rows of the list, each as its texts (title, second line, button), in order.
    static QList<QStringList> rows(const DevicesPage &page)
    {
        QList<QStringList> result;
        // An entry that is itself a QLabel is a message row and yields one text. Any other entry
        // yields its labels, then its buttons. In a device row that puts the title at index 0, the
        // last-seen line at 1 and the button at 2.
        for (int i = 0; i < page.deviceList()->count(); ++i) {
            QWidget *widget = page.deviceList()->itemAt(i)->widget();
            QStringList texts;
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                texts.append(label->text());
            } else {
                for (QLabel *part : widget->findChildren<QLabel *>()) {
                    texts.append(part->text());
                }
                for (QPushButton *button : widget->findChildren<QPushButton *>()) {
                    texts.append(button->text());
                }
            }
            result.append(texts);
        }
        return result;
    }

    // This takes the first push button inside the row widget. It is only meaningful for device
    // rows, since a message row has no button.
    static QPushButton *removeButton(const DevicesPage &page, int row)
    {
        return page.deviceList()->itemAt(row)->widget()->findChild<QPushButton *>();
    }

private slots:
    void rowTexts_data()
    {
        QTest::addColumn<QVariantMap>("device");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        // The first row's id equals the page's own id passed to refreshDevices. That is what adds
        // "(this PC)" to the title and turns the button into "Remove this PC".
        const QString self = QString::fromLatin1(kThisDevice);
        QTest::newRow("this computer") << device(self, "linux", "studio") << "Linux PC (this PC) — studio"
                                       << "Remove this PC";
        QTest::newRow("a Windows PC") << device("d-2", "windows", "DESKTOP-7") << "Windows PC — DESKTOP-7"
                                      << "Remove";
        QTest::newRow("a phone") << device("d-3", "android", "Pixel 8") << "Android device — Pixel 8"
                                 << "Remove";
        // Any platform other than "windows" or "linux" gets the Android title. An empty label
        // drops the " — label" suffix.
        QTest::newRow("any other platform counts as a phone") << device("d-4", "ios", "") << "Android device"
                                                              << "Remove";
        // The platform is matched case-sensitively. For example, "Windows" with a capital falls
        // through to the Android title.
        QTest::newRow("platform in capitals") << device("d-5", "Windows", "") << "Android device"
                                              << "Remove";
        QTest::newRow("without label") << device("d-6", "windows", "") << "Windows PC"
                                       << "Remove";
        // The markup must come back unchanged. The title label is checked below to use
        // Qt::PlainText, so no bold is rendered.
        QTest::newRow("label with markup shown as text") << device("d-7", "linux", "<b>x</b>") << "Linux PC — <b>x</b>"
                                                         << "Remove";
    }
    void rowTexts()
    {
        QFETCH(QVariantMap, device);
        QFETCH(QString, title);
        QFETCH(QString, button);
        DevicesPage page;
        page.refreshDevices({device}, true, QString::fromLatin1(kThisDevice));
        const QList<QStringList> shown = rows(page);
        QCOMPARE(shown.size(), 1);
        // value() rather than at() turns a short row into a failed comparison against an empty
        // string instead of an out-of-range crash.
        QCOMPARE(shown.first().value(0), title);
        QCOMPARE(shown.first().value(2), button);
        const auto *titleLabel = page.deviceList()->itemAt(0)->widget()->findChild<QLabel *>();
        QCOMPARE(titleLabel->objectName(), QStringLiteral("SmallTitle"));
        QCOMPARE(titleLabel->textFormat(), Qt::PlainText);
    }

    // Without a device id of its own, no row is "this PC" (not even one without an id).
    void noDeviceIdMatchesNothing()
    {
        // With both ids empty, a plain equality test would mark the row as this PC. The expected
        // plain "Windows PC" shows an empty own id matches nothing.
        QCOMPARE(DevicesPage::deviceTitle(device(QString(), "windows", ""), QString()), QStringLiteral("Windows PC"));
    }

    void lastSeen_data()
    {
        QTest::addColumn<QVariant>("lastSeen");
        QTest::addColumn<QString>("expected");
        // The tests run with TZ=Europe/Berlin: 08:15 UTC is 09:15 there.
        const QString seen =
            QLocale::system().toString(QDateTime(QDate(2026, 3, 1), QTime(9, 15, 0, 123)), QLocale::ShortFormat);
        // These three rows all name the same instant: 08:15 UTC with microseconds and a +00:00
        // offset, with milliseconds and Z, and 10:15 at +02:00.
        QTest::newRow("microseconds and offset")
            << QVariant("2026-03-01T08:15:00.123456+00:00") << "Last seen: " + seen;
        QTest::newRow("milliseconds, Z") << QVariant("2026-03-01T08:15:00.123Z") << "Last seen: " + seen;
        QTest::newRow("other offset") << QVariant("2026-03-01T10:15:00.123+02:00") << "Last seen: " + seen;
        // Text that does not parse, an empty string, an absent key and a non-string number all
        // fall back to "unknown".
        QTest::newRow("garbage") << QVariant("yesterday") << "Last seen: unknown";
        QTest::newRow("empty") << QVariant("") << "Last seen: unknown";
        QTest::newRow("missing") << QVariant() << "Last seen: unknown";
        QTest::newRow("a number") << QVariant(1772352900) << "Last seen: unknown";
    }
    void lastSeen()
    {
        QFETCH(QVariant, lastSeen);
        QFETCH(QString, expected);
        // The expected local time depends on the zone, so any other TZ skips the test instead of
        // failing it.
        if (qgetenv("TZ") != "Europe/Berlin") {
            QSKIP("needs TZ=Europe/Berlin, as the test registration sets it");
        }
        DevicesPage page;
        page.refreshDevices({device("d-1", "windows", "", lastSeen)}, true, QString());
        QCOMPARE(rows(page).value(0).value(1), expected);
    }

    void listStates_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QVariantList>("devices");
        QTest::addColumn<QStringList>("firstTexts");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("hint");
        // Only the signed-out row carries a hint to compare exactly. An empty hint in the other
        // rows means "anything not starting with Sign in".
        const QString signedOutHint =
            QStringLiteral("Sign in from your profile to see and manage the devices on your account.");
        // A device is passed while signed out, yet the list shows only the message. The device
        // list is ignored without an account.
        QTest::newRow("signed out") << false << QVariantList{device("d-1", "windows", "")}
                                    << QStringList{QStringLiteral("No account connected.")} << 1 << signedOutHint;
        QTest::newRow("no devices yet") << true << QVariantList()
                                        << QStringList{QStringLiteral("No devices registered yet.")} << 1 << QString();
        // The input is not sorted: Android stays first and Linux third, as given.
        QTest::newRow("three devices in list order")
            << true
            << QVariantList{device("d-3", "android", "Pixel"), device("d-1", "windows", "A"),
                            device("d-2", "linux", "B")}
            << QStringList{QStringLiteral("Android device — Pixel")} << 3 << QString();
    }
    void listStates()
    {
        QFETCH(bool, signedIn);
        QFETCH(QVariantList, devices);
        QFETCH(QStringList, firstTexts);
        QFETCH(int, rowCount);
        QFETCH(QString, hint);
        DevicesPage page;
        // This text appears before any refresh and differs from the signed-out hint used after
        // one.
        QCOMPARE(page.hintLabel()->text(), QStringLiteral("Sign in to see the devices on your account."));
        // A list shown before is replaced, not added to.
        page.refreshDevices({device("old", "windows", "old"), device("old2", "windows", "old")}, true, QString());
        page.refreshDevices(devices, signedIn, QString());
        const QList<QStringList> shown = rows(page);
        QCOMPARE(shown.size(), rowCount);
        // Only the leading texts are compared, so a device row's second line and button do not
        // disturb the check of its title.
        QCOMPARE(shown.first().mid(0, firstTexts.size()), firstTexts);
        if (rowCount == 3) {
            QCOMPARE(shown.at(2).first(), QStringLiteral("Linux PC — B"));
        }
        if (!hint.isEmpty()) {
            QCOMPARE(page.hintLabel()->text(), hint);
        } else {
            QVERIFY(!page.hintLabel()->text().startsWith(QLatin1String("Sign in")));
        }
        // The refresh button follows the signed-in flag in every state, including the empty list.
        QCOMPARE(page.refreshButton()->isEnabled(), signedIn);
    }

    // Remove asks first; No is the default and changes nothing, Yes asks for the removal of that row's device,
    // also when the list was rebuilt while the question was open.
    void removeAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("rebuildMeanwhile");
        QTest::newRow("no") << false << false;
        QTest::newRow("yes") << true << false;
        QTest::newRow("yes, list rebuilt during the question") << true << true;
    }
    void removeAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(bool, rebuildMeanwhile);
        DevicesPage page;
        const QVariantList devices{device("d-1", "windows", "A"), device("d-2", "android", "Pixel")};
        // The own id is "d-1", so row 1, the Pixel phone, is an ordinary row with a plain Remove
        // button.
        page.refreshDevices(devices, true, QStringLiteral("d-1"));
        QSignalSpy removal(&page, &DevicesPage::removeRequested);
        ModalResponder responder;
        QString informative;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // This runs while the question box is open. It records the default button and, in one row,
        // replaces the list with equal rows before answering. Removal must still name the device
        // of the row that was clicked.
        responder.answerMessage([&](QMessageBox *box) {
            defaultButton = box->standardButton(box->defaultButton());
            if (rebuildMeanwhile) {
                page.refreshDevices(devices, true, QStringLiteral("d-1"));
            }
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        removeButton(page, 1)->click();
        // QTRY_VERIFY spins the event loop until the responder has handled the box. The assertions
        // below depend on it having run.
        QTRY_VERIFY(responder.idle());
        QCOMPARE(responder.messageTitles, QStringList{QStringLiteral("Glarewell")});
        QVERIFY(responder.messageTexts.value(0).contains(QStringLiteral("Android device — Pixel")));
        QCOMPARE(defaultButton, QMessageBox::No);
        if (yes) {
            // The signal may follow the box closing through the event loop, hence the waiting
            // compare. Its first argument is the device id.
            QTRY_COMPARE(removal.size(), 1);
            QCOMPARE(removal.first().first().toString(), QStringLiteral("d-2"));
        } else {
            // A short wait gives any late signal a chance to arrive before the test asserts that
            // none did.
            QTest::qWait(20);
            QCOMPARE(removal.size(), 0);
        }
    }
};

QTEST_MAIN(TestDevicesPage)
#include "tst_devicespage.moc"
