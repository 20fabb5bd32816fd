/*
 * Drives the main window's top search field from end to end: building the page index on demand,
 * ranking matches, handling keys and clicks in the result popup, and opening a result with a timed
 * card highlight. Each test builds a SearchWindow, whose member order creates the store and fake
 * platform before the window and then takes the search field from the window. The test then shows
 * it at a fixed size and gives the field the focus. Helper functions find a card by its title
 * label and check whether a widget is scrolled into view. Most tests shorten the highlight so they
 * can wait for it to end quickly.
 */
#include "TempStore.h"
#include "WidgetLookup.h"
#include "app/MainWindow.h"
#include "app/TopSearch.h"
#include "app/pages/ProtectPage.h"
#include "platform/fake/FakePlatform.h"
#include "state/Clock.h"
#include "ui/widgets/AppTheme.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/LazyPageStack.h"
#include "ui/widgets/SearchPopup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Page indexes in the window's page stack: the Protect page, and the devices page, which has no
// sidebar button.
constexpr int kProtect = 1;
constexpr int kDevices = 5;
// A short highlight keeps the tests that wait for it to end fast.
constexpr int kShortHighlightMs = 400;

// The card whose title is `title`, on a page.
GlassCard *cardTitled(QWidget *page, const QString &title)
{
    QLabel *label = findWithText<QLabel>(page, title);
    // Walks up from the title label to the nearest GlassCard; a null label ends the loop at once
    // and gives nullptr.
    for (QWidget *widget = label; widget; widget = widget->parentWidget()) {
        if (auto *card = qobject_cast<GlassCard *>(widget)) {
            return card;
        }
    }
    return nullptr;
}

// True when the widget lies wholly inside the visible part of every scroll area around it.
bool inView(QWidget *widget)
{
    // Checks every enclosing scroll area, not only the nearest, so a card in a tab inside a
    // scrolled page must be visible in all of them.
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(ancestor)) {
            const QRect box(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            if (!area->viewport()->rect().contains(box)) {
                return false;
            }
        }
    }
    // Lying inside every viewport is not enough; the widget must also be visible.
    return widget->isVisible();
}

// The scroll area of a page, or of a tab of the Protect page.
QScrollArea *scrollAreaOf(QWidget *widget)
{
    // Returns the nearest enclosing scroll area, or nullptr when there is none.
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(ancestor)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

// The main window and its search field, shown at the window's usual size with the field in the focus.
struct SearchWindow {
    // Members are built in declaration order, so the store and platform exist before the window,
    // and the window exists before search is taken from it.
    TempStore store;
    FakePlatform platform;
    MainWindow window;
    TopSearch *search;

    explicit SearchWindow(Clock *clock) : window(platform.services(), clock), search(window.topSearch())
    {
        // Every SearchWindow starts with the short highlight; a test can switch back to the
        // default.
        search->setHighlightDuration(kShortHighlightMs);
    }

    bool show()
    {
        window.resize(1540, 940);
        window.show();
        window.activateWindow();
        // Waits until the window is active, so that focus changes and key clicks reach the field.
        return QTest::qWaitForWindowActive(&window);
    }
};

class TestTopSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::applyAppStyle(*qApp); }

    // A start in the tray builds no page for the search, an opened window only its first page (even though the
    // field may take the focus then); the first search builds and finds the others.
    void pagesAreBuiltOnFirstUse()
    {
        SearchWindow w(&m_clock);
        LazyPageStack *stack = w.window.pageStack();
        // A short wait gives queued work a chance to build pages before the test checks that none
        // were built.
        QTest::qWait(50);
        for (int page = 0; page < stack->count(); ++page) {
            QVERIFY2(!stack->builtPage(page), qPrintable(QString::number(page)));
        }
        QVERIFY(!w.search->isIndexed());
        QVERIFY(!w.search->popup());

        QVERIFY(w.show());
        QTest::qWait(50);
        // Showing the window builds only the first page.
        QVERIFY(stack->builtPage(0));
        for (int page = 1; page < stack->count(); ++page) {
            QVERIFY2(!stack->builtPage(page), qPrintable(QString::number(page)));
        }
        QVERIFY(!w.search->isIndexed());

        // An opening window may hand its first field the focus: no search yet.
        w.search->setFocus(Qt::ActiveWindowFocusReason);
        QVERIFY(w.search->hasFocus());
        // The wait gives indexing triggered by the focus change time to happen, if it were going
        // to.
        QTest::qWait(100);
        for (int page = 1; page < stack->count(); ++page) {
            QVERIFY2(!stack->builtPage(page), qPrintable(QString::number(page)));
        }
        QVERIFY(!w.search->isIndexed());

        QTest::keyClicks(w.search, QStringLiteral("palming"));
        // Typing starts indexing, which builds every page.
        QTRY_VERIFY(w.search->isIndexed());
        for (int page = 0; page < stack->count(); ++page) {
            QVERIFY2(stack->builtPage(page), qPrintable(QString::number(page)));
        }
        // Palming ranks first and is located on the Exercises page.
        QTRY_COMPARE(w.search->results().value(0).text, QStringLiteral("Palming"));
        QCOMPARE(w.search->index().location(w.search->results().at(0)), QStringLiteral("Exercises"));
    }

    // Getting the focus from the user (a click, Tab) reads the pages before anything is typed.
    void focusReadsThePages()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        // Focus given for the Tab reason indexes at once, but it opens no popup and leaves the
        // current page alone.
        w.search->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.search->isIndexed());
        for (int page = 0; page < w.window.pageStack()->count(); ++page) {
            QVERIFY2(w.window.pageStack()->builtPage(page), qPrintable(QString::number(page)));
        }
        QVERIFY(!w.search->isPopupVisible());
        QCOMPARE(w.window.pageStack()->currentIndex(), 0);
    }

    void firstResult_data()
    {
        // Each row gives a query, the text of the expected best match and its location, written as
        // a page alone or as page › tab. The rows cover case-insensitive matching, word starts,
        // several word starts, matches inside a word, tabs, pages and ordering by page.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("location");
        QTest::newRow("start of a label") << "paus"
                                          << "Pause when idle >"
                                          << "Protect › Reminders";
        QTest::newRow("pomodoro") << "pomodoro"
                                  << "Pomodoro technique mode"
                                  << "Protect › Reminders";
        QTest::newRow("upper case") << "SNOOZE"
                                    << "Snooze limit"
                                    << "Protect › Reminders";
        QTest::newRow("start before a later word") << "wallpaper"
                                                   << "Wallpaper folder:"
                                                   << "Protect › Reminders";
        QTest::newRow("two word starts") << "eye rep"
                                         << "Daily Eye Reports"
                                         << "Reports";
        QTest::newRow("a tab") << "schedule"
                               << "Schedule"
                               << "Protect › Schedule";
        QTest::newRow("a tab with &") << "focus"
                                      << "Focus & Vision"
                                      << "Protect › Focus & Vision";
        QTest::newRow("a page before a card") << "devices"
                                              << "Devices"
                                              << "Devices";
        // Relax Eyes is on more than one page, and Home, earlier in the stack, wins.
        QTest::newRow("earlier page first") << "relax eyes"
                                            << "Relax Eyes"
                                            << "Home";
        QTest::newRow("a card") << "hotkeys"
                                << "Hotkeys"
                                << "Protect › Windows & Shortcuts";
        QTest::newRow("a check box") << "gaming"
                                     << "Gaming mode"
                                     << "Settings";
        QTest::newRow("an exercise") << "palming"
                                     << "Palming"
                                     << "Exercises";
        QTest::newRow("a button") << "export"
                                  << "Export CSV"
                                  << "Reports";
        QTest::newRow("inside a word") << "ooze"
                                       << "Snooze limit"
                                       << "Protect › Reminders";
    }

    void firstResult()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(QString, location);
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, query);
        QTRY_VERIFY(w.search->isIndexed());
        QVERIFY(!w.search->results().isEmpty());
        QCOMPARE(w.search->results().first().text, text);
        QCOMPARE(w.search->index().location(w.search->results().first()), location);
        // The popup's first row shows the same text as the first result.
        QCOMPARE(w.search->popup()->item(0)->text(), text);
    }

    void noMatches()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("xyzzy"));
        QTRY_VERIFY(w.search->isIndexed());
        SearchPopup *popup = w.search->popup();
        QVERIFY(popup->isVisible());
        // The popup holds one message row that is not a result: resultCount is 0, and selectedRow
        // is -1 because nothing is selected.
        QCOMPARE(popup->count(), 1);
        QCOMPARE(popup->item(0)->text(), QStringLiteral("No matches"));
        QCOMPARE(popup->resultCount(), 0);
        QCOMPARE(popup->selectedRow(), -1);
        QVERIFY(w.search->results().isEmpty());
        // Neither Enter nor a click on the message goes anywhere.
        QTest::keyClick(w.search, Qt::Key_Return);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
        QTest::qWait(20);
        // Still on page 0 with no card lit, so the message row opened nothing.
        QCOMPARE(w.window.pageStack()->currentIndex(), 0);
        QVERIFY(!w.search->highlighted());
    }

    // The list opens under the field, whole, while the typing stays in the field; Up and Down move the selection
    // within it, and more typing starts again from the best match.
    void popupListsResultsUnderTheField()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("re"));
        QTRY_VERIFY(w.search->isIndexed());
        SearchPopup *popup = w.search->popup();
        QVERIFY(popup->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.search);
        // The query re matches twelve entries, and all of them are listed.
        QCOMPARE(popup->count(), 12);
        QCOMPARE(popup->resultCount(), 12);
        QCOMPARE(popup->selectedRow(), 0);

        const QRect field(w.search->mapTo(&w.window, QPoint(0, 0)), w.search->size());
        const QRect list(popup->mapTo(&w.window, QPoint(0, 0)), popup->size());
        QCOMPARE(list.left(), field.left());
        QVERIFY(list.top() > field.bottom());
        // The whole list fits inside the window, and each row lies inside the viewport, so nothing
        // needs scrolling.
        QVERIFY(w.window.rect().contains(list));
        for (int row = 0; row < popup->count(); ++row) {
            QVERIFY2(popup->viewport()->rect().contains(popup->visualItemRect(popup->item(row))),
                     qPrintable(popup->item(row)->text()));
        }

        QTest::keyClick(w.search, Qt::Key_Down);
        QTest::keyClick(w.search, Qt::Key_Down);
        // Two presses of Down from row 0 reach row 2.
        QCOMPARE(popup->selectedRow(), 2);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(w.search, Qt::Key_Up);
        }
        // Up stops at the first row instead of wrapping: five presses from row 2 end at row 0.
        QCOMPARE(popup->selectedRow(), 0);
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(w.search, Qt::Key_Down);
        }
        // Down stops at the last row, index 11 of 12.
        QCOMPARE(popup->selectedRow(), 11);

        QTest::keyClicks(w.search, QStringLiteral("lax"));
        QCOMPARE(w.search->text(), QStringLiteral("relax"));
        // Each new keystroke selects the best match again.
        QCOMPARE(popup->selectedRow(), 0);
        QCOMPARE(popup->item(0)->text(), QStringLiteral("Relax Eyes"));
        QVERIFY(popup->isVisible());
    }

    void enterOpensTheResult_data()
    {
        // tab is the Protect page tab to expect, or -1 on a page without tabs; scrolls says
        // whether reaching the card moves the page's scroll area away from the top.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("cardTitle");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("low in a tall card") << "snooze"
                                            << "Snooze limit" << kProtect << 1 << "Relax Eyes" << true;
        QTest::newRow("card below another") << "application rules"
                                            << "Application Rules" << kProtect << 4 << "Application Rules" << true;
        QTest::newRow("first tab") << "toggle live"
                                   << "Toggle Live Filter" << kProtect << 0 << "Filter Controls" << false;
        QTest::newRow("page without tabs") << "check for updates"
                                           << "Check for updates" << 4 << -1 << "Updates" << true;
        QTest::newRow("page without a sidebar button")
            << "registered"
            << "Registered devices" << kDevices << -1 << "Registered devices" << false;
        QTest::newRow("last exercise") << "blinking"
                                       << "Blinking" << 2 << -1 << "Blinking" << true;
    }

    // Enter opens the best match: its page (with its sidebar button) and tab, the card scrolled into view and lit
    // up for a moment, then left as it was.
    void enterOpensTheResult()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(int, tab);
        QFETCH(QString, cardTitle);
        QFETCH(bool, scrolls);
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, query);
        QTRY_VERIFY(w.search->isIndexed());
        QCOMPARE(w.search->results().value(0).text, text);
        // The matched widget itself, which must end up in view, as opposed to the card that gets
        // lit.
        QWidget *found = w.search->results().first().widget;
        GlassCard *card = cardTitled(w.window.pageStack()->builtPage(page), cardTitle);
        QVERIFY(card);

        QTest::keyClick(w.search, Qt::Key_Return);
        QVERIFY(!w.search->isPopupVisible());
        QCOMPARE(w.window.pageStack()->currentIndex(), page);
        // The devices page has no sidebar button, so the checked button stays at the starting
        // page, 0.
        QCOMPARE(w.window.navigationGroup()->checkedId(), page == kDevices ? 0 : page);
        if (tab >= 0) {
            QCOMPARE(w.window.protectPage()->tabs()->currentIndex(), tab);
        }
        QTRY_COMPARE(w.search->highlighted(), card);
        // While the card is lit, this dynamic property is set to true.
        QCOMPARE(card->property(AppTheme::kSearchHighlightProperty), QVariant(true));
        const QRect cardGeometry = card->geometry();
        QVERIFY(inView(found));
        // A scroll bar value above 0 means the page scrolled down to reach the card.
        QCOMPARE(scrollAreaOf(card)->verticalScrollBar()->value() > 0, scrolls);

        QTRY_VERIFY(!w.search->highlighted());
        // After the highlight ends, the property is removed entirely rather than set to false, and
        // the card keeps its size and place.
        QVERIFY(!card->dynamicPropertyNames().contains(AppTheme::kSearchHighlightProperty));
        QCOMPARE(card->geometry(), cardGeometry);
    }

    // A click opens the row clicked, not the first.
    void clickOpensThatResult()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("pause"));
        QTRY_VERIFY(w.search->isIndexed());
        SearchPopup *popup = w.search->popup();
        const QList<QListWidgetItem *> rows =
            popup->findItems(QStringLiteral("Auto pause for full-screen apps"), Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        // The clicked row is not the first, so opening its result shows that a click picks its own
        // row.
        QVERIFY(popup->row(rows.first()) > 0);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(rows.first()).center());

        QVERIFY(!popup->isVisible());
        QCOMPARE(w.window.pageStack()->currentIndex(), kProtect);
        QCOMPARE(w.window.navigationGroup()->checkedId(), kProtect);
        // This result sits on the filter tab, in the Filter Controls card.
        QCOMPARE(w.window.protectPage()->tabs()->currentIndex(), int(ProtectPage::FilterTabIndex));
        GlassCard *card = cardTitled(w.window.protectPage(), QStringLiteral("Filter Controls"));
        QTRY_COMPARE(w.search->highlighted(), card);
        QCOMPARE(card->property(AppTheme::kSearchHighlightProperty), QVariant(true));
        QTRY_VERIFY(!card->dynamicPropertyNames().contains(AppTheme::kSearchHighlightProperty));
    }

    // Enter typed before the pages were read finds what they hold all the same.
    void enterBeforeThePagesAreRead()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("snooze"));
        // Typing alone has not finished indexing yet.
        QVERIFY(!w.search->isIndexed());
        QTest::keyClick(w.search, Qt::Key_Return);
        // Enter indexes at once, without a retry loop, and opens the best match.
        QVERIFY(w.search->isIndexed());
        QCOMPARE(w.window.pageStack()->currentIndex(), kProtect);
        QCOMPARE(w.window.protectPage()->tabs()->currentIndex(), int(ProtectPage::RemindersTabIndex));
        GlassCard *card = cardTitled(w.window.protectPage(), QStringLiteral("Relax Eyes"));
        QVERIFY(card);
        QTRY_COMPARE(w.search->highlighted(), card);
    }

    // The first Escape empties the field and closes the list; the next one leaves the field.
    void escapeClearsThenLeaves()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("rem"));
        QTRY_VERIFY(w.search->isIndexed());
        QVERIFY(w.search->isPopupVisible());

        QTest::keyClick(w.search, Qt::Key_Escape);
        QCOMPARE(w.search->text(), QString());
        QVERIFY(!w.search->isPopupVisible());
        // The first Escape leaves the focus in the field.
        QVERIFY(w.search->hasFocus());

        QTest::keyClick(w.search, Qt::Key_Escape);
        QVERIFY(!w.search->hasFocus());
        // Leaving the field does not change the page.
        QCOMPARE(w.window.pageStack()->currentIndex(), 0);
    }

    // A press outside the field and the list closes the list.
    void pressElsewhereCloses()
    {
        SearchWindow w(&m_clock);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("rem"));
        QTRY_VERIFY(w.search->isIndexed());
        QVERIFY(w.search->isPopupVisible());
        // A title takes no focus: the field keeps it, and the list closes all the same.
        auto *title = w.window.findChild<QLabel *>(QStringLiteral("BrandTitle"));
        // The press point lies outside the popup, so it counts as a press elsewhere.
        const QPoint point = title->mapTo(&w.window, title->rect().center());
        QVERIFY(!w.search->popup()->geometry().contains(point));
        QTest::mouseClick(title, Qt::LeftButton);
        QVERIFY(!w.search->isPopupVisible());
        QVERIFY(w.search->hasFocus());
        // Only the list closes; the typed text stays.
        QCOMPARE(w.search->text(), QStringLiteral("rem"));
    }

    // Left at its own duration, a card stays lit for about one and a half seconds.
    void highlightLastsAMoment()
    {
        SearchWindow w(&m_clock);
        // Restores the default duration for this test.
        w.search->setHighlightDuration(TopSearch::kHighlightMs);
        QVERIFY(w.show());
        w.search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w.search, QStringLiteral("gaming"));
        QTRY_VERIFY(w.search->isIndexed());
        QTest::keyClick(w.search, Qt::Key_Return);
        // Gaming mode lives on page 4, in the Smart Performance card.
        GlassCard *card = cardTitled(w.window.pageStack()->builtPage(4), QStringLiteral("Smart Performance"));
        QTRY_COMPARE(w.search->highlighted(), card);
        // Timers never fire much early; late is possible on a busy machine.
        QTest::qWait(1000);
        // Still lit after one second.
        QCOMPARE(w.search->highlighted(), card);
        // The highlight is given up to five seconds to end, which leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!w.search->highlighted(), 5000);
        QVERIFY(!card->dynamicPropertyNames().contains(AppTheme::kSearchHighlightProperty));
    }

private:
    // The search tests never move this clock; the window only needs one to be built.
    ManualClock m_clock;
};

QTEST_MAIN(TestTopSearch)
#include "tst_topsearch.moc"
