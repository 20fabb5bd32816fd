/*
 * Tests SearchIndex: matchTier grading how a query meets a text, indexPage walking a widget tree
 * into entries with a kind, a text, a page number and a location, and match ranking, merging and
 * limiting those entries. DemoPage builds a widget tree the way the pages build theirs. Each test
 * indexes it, then changes widgets (text, visibility, deletion, current tab) and matches again, so
 * the checks show what is settled at indexing and what is read from the widgets at match time. The
 * anonymous-namespace helpers turn entries into plain strings so whole result lists compare in one
 * QCOMPARE.
 */
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/SearchIndex.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// QTest data columns and QFETCH need a registered metatype, so this lets Tier be a column type in
// matchTier_data.
Q_DECLARE_METATYPE(SearchIndex::Tier)

namespace {

// Gives each Kind the lowercase word used in the expected strings, e.g. Kind::Tab becomes "tab".
QString kindName(SearchIndex::Kind kind)
{
    switch (kind) {
    case SearchIndex::Kind::Page:
        return QStringLiteral("page");
    case SearchIndex::Kind::Tab:
        return QStringLiteral("tab");
    case SearchIndex::Kind::Card:
        return QStringLiteral("card");
    case SearchIndex::Kind::Control:
        return QStringLiteral("control");
    }
    // Reached only for a value outside the four enumerators; it yields an empty word.
    return QString();
}

// "kind text @location", one per entry or result.
QStringList describe(const SearchIndex &index, const QList<SearchIndex::Entry> &entries)
{
    QStringList lines;
    for (const SearchIndex::Entry &entry : entries) {
        // The location is asked of the index, so the page title and tab path it reports are part
        // of what the tests check, e.g. "tab First @Demo › First".
        lines.append(QStringLiteral("%1 %2 @%3").arg(kindName(entry.kind), entry.text, index.location(entry)));
    }
    return lines;
}

// Only the texts, in result order, for tests where ranking or presence matters but kind and
// location do not.
QStringList texts(const QList<SearchIndex::Entry> &entries)
{
    QStringList list;
    for (const SearchIndex::Entry &entry : entries) {
        list.append(entry.text);
    }
    return list;
}

} // namespace

// A page as the pages build theirs: a title, cards with titles and controls, descriptions and figures, and a tab
// widget with cards of its own.
struct DemoPage {
    // Owns the whole tree. The other members are non-owning pointers into it, kept so tests can
    // change, hide or delete single widgets after indexing.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    GlassCard *breaksCard = nullptr;
    QCheckBox *takeBreak = nullptr;
    QLabel *outbreak = nullptr;
    QLabel *pageTitle = nullptr;
    QGroupBox *group = nullptr;
    QCheckBox *hidden = nullptr;
    QTabWidget *tabs = nullptr;

    DemoPage()
    {
        auto *layout = new QVBoxLayout(root.get());
        pageTitle = makeLabel(QStringLiteral("Demo"), QStringLiteral("PageTitle"));
        layout->addWidget(pageTitle);
        // Absent from the entries indexesWhatTheUserReads expects, so it stands for a description
        // the index leaves out.
        layout->addWidget(
            makeLabel(QStringLiteral("A long description about a break"), QStringLiteral("MutedText"), true));

        QVBoxLayout *card = makeCardLayout();
        breaksCard = makeCard(card);
        // "Breaks" becomes the card's own entry; the help button from the header is not indexed.
        card->addWidget(makeSectionHeader(breaksCard, QStringLiteral("Breaks"), QStringLiteral("Help"), {}));
        // The '&' marks a mnemonic and is dropped from the indexed text, which reads "Take a
        // break".
        takeBreak = new QCheckBox(QStringLiteral("Take a &break"));
        card->addWidget(takeBreak);
        // Indexed as a control; matchesTheTextAsShownNow later sets a figure here to show that
        // such a label stops matching.
        outbreak = makeLabel(QStringLiteral("Outbreak"), QStringLiteral("MutedText"));
        card->addWidget(outbreak);
        card->addWidget(makeButton(QStringLiteral("Break now"), QStringLiteral("SecondaryAction")));
        // None of "45%", "Breakroom PC" or "12 breaks" appears among the expected entries, so
        // figures, these plain small titles and metric values are not indexed.
        card->addWidget(makeLabel(QStringLiteral("45%"), QStringLiteral("MutedText")));
        card->addWidget(makePlainLabel(QStringLiteral("Breakroom PC"), QStringLiteral("SmallTitle")));
        card->addWidget(makeLabel(QStringLiteral("12 breaks"), QStringLiteral("MetricValue")));
        // Indexed with its markup stripped, as "Rich break".
        card->addWidget(makeLabel(QStringLiteral("<b>Rich</b> break"), QStringLiteral("MutedText")));
        // A second title inside the card; it is expected as a control, not as a second card.
        card->addWidget(makeLabel(QStringLiteral("Break value"), QStringLiteral("SectionTitle")));
        hidden = new QCheckBox(QStringLiteral("Hidden break"));
        card->addWidget(hidden);
        // Hidden before indexing yet still indexed; match leaves it out while it stays hidden.
        hidden->hide();
        layout->addWidget(breaksCard);

        tabs = new QTabWidget;
        auto *first = new QWidget;
        auto *firstLayout = new QVBoxLayout(first);
        firstLayout->addWidget(makeButton(QStringLiteral("Timer"), QStringLiteral("SecondaryAction")));
        tabs->addTab(first, QStringLiteral("First"));
        auto *second = new QWidget;
        auto *secondLayout = new QVBoxLayout(second);
        // A titled group box counts as a card, so its title is a card entry and the check box
        // inside it a control.
        group = new QGroupBox(QStringLiteral("Group break"));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new QCheckBox(QStringLiteral("Inside the group")));
        secondLayout->addWidget(group);
        // "&&" is an escaped ampersand; the tab's entry and location read "Second & more".
        tabs->addTab(second, QStringLiteral("Second && more"));
        layout->addWidget(tabs);
    }
};

class TestSearchIndex : public QObject {
    Q_OBJECT

private slots:
    void matchTier_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<SearchIndex::Tier>("tier");
        using T = SearchIndex::Tier;
        // Tiers as these rows pin them: TextStart when the query, with blanks collapsed and case
        // ignored, begins the text; WordStart when each query word begins some word, in any order;
        // Anywhere when a word is only found inside a word; None when any word is missing or the
        // query is empty or blank.
        QTest::newRow("start of the text") << "Pause when idle >"
                                           << "paus" << T::TextStart;
        QTest::newRow("case does not matter") << "Auto pause for full-screen apps"
                                              << "PAUS" << T::WordStart;
        QTest::newRow("whole text") << "Snooze limit"
                                    << "snooze limit" << T::TextStart;
        QTest::newRow("spaces collapse") << "Relax Eyes"
                                         << "  relax    eyes " << T::TextStart;
        QTest::newRow("words in any order") << "Pomodoro technique mode"
                                            << "mode pomo" << T::WordStart;
        // A hyphen, like a space, starts a new word: "screen" in "full-screen" is WordStart.
        QTest::newRow("after a hyphen") << "Auto pause for full-screen apps"
                                        << "screen" << T::WordStart;
        QTest::newRow("after a bracket") << "Alert sound (WAV) at break end"
                                         << "wav" << T::WordStart;
        QTest::newRow("inside a word") << "Reset Defaults"
                                       << "eset" << T::Anywhere;
        // "break" starts a word but "reen" only sits inside "screen", so the weaker finding sets
        // the tier: Anywhere.
        QTest::newRow("one word inside a word") << "Break screen"
                                                << "break reen" << T::Anywhere;
        QTest::newRow("a later word start counts") << "Outbreak breaker"
                                                   << "breaker" << T::WordStart;
        // The first "break" lies inside "Outbreak", the second starts a word; the later occurrence
        // still earns WordStart, so more than the first hit is looked at.
        QTest::newRow("a later occurrence at a word start") << "Outbreak, break"
                                                            << "break" << T::WordStart;
        QTest::newRow("one word missing") << "Snooze limit"
                                          << "snooze count" << T::None;
        QTest::newRow("not there") << "Gaming mode"
                                   << "xyzzy" << T::None;
        QTest::newRow("empty query") << "Gaming mode"
                                     << "" << T::None;
        QTest::newRow("blank query") << "Gaming mode"
                                     << "   " << T::None;
        QTest::newRow("empty text") << ""
                                    << "a" << T::None;
    }

    void matchTier()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(SearchIndex::Tier, tier);
        // matchTier is static, so no index or widget is needed for these rows.
        QCOMPARE(SearchIndex::matchTier(text, query), tier);
    }

    // Titles, labels, buttons, group boxes and tabs, in reading order; not descriptions, figures, outside texts or
    // the help button. A card's second title counts as a control.
    void indexesWhatTheUserReads()
    {
        DemoPage page;
        SearchIndex index;
        // The page number 3 is arbitrary; each entry must carry it back.
        index.indexPage(3, page.root.get());
        // The list is in tree order, with the page title, cards, controls and tabs as they come;
        // entries inside a tab are located by page title and tab title joined by " › ".
        const QStringList expected = {
            QStringLiteral("page Demo @Demo"),
            QStringLiteral("card Breaks @Demo"),
            QStringLiteral("control Take a break @Demo"),
            QStringLiteral("control Outbreak @Demo"),
            QStringLiteral("control Break now @Demo"),
            QStringLiteral("control Rich break @Demo"),
            QStringLiteral("control Break value @Demo"),
            QStringLiteral("control Hidden break @Demo"),
            QStringLiteral("tab First @Demo › First"),
            QStringLiteral("control Timer @Demo › First"),
            QStringLiteral("tab Second & more @Demo › Second & more"),
            QStringLiteral("card Group break @Demo › Second & more"),
            QStringLiteral("control Inside the group @Demo › Second & more"),
        };
        QCOMPARE(describe(index, index.entries()), expected);
        for (const SearchIndex::Entry &entry : index.entries()) {
            QCOMPARE(entry.page, 3);
        }
    }

    // Best matches first: the start of the text before a word's start before anywhere, a page before a tab before a
    // card before a control, then the order of the page. Hidden widgets are left out.
    void ranking_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Traced: "Breaks" (card) and "Break now", "Break value" (controls) begin their texts;
        // "Group break" (card) before "Take a break", "Rich break" (controls) start a later word;
        // "Outbreak" holds it inside a word. Hidden "Hidden break" is absent.
        QTest::newRow("break") << "break" << QStringList{"Breaks",       "Break now",  "Break value", "Group break",
                                                         "Take a break", "Rich break", "Outbreak"};
        QTest::newRow("two words") << "BREAK NOW" << QStringList{"Break now"};
        // "Group break" begins with the query, "Inside the group" only has it at a later word, so
        // the card-level text start comes first.
        QTest::newRow("start of the text before a word start")
            << "group" << QStringList{"Group break", "Inside the group"};
        QTest::newRow("tab title") << "second" << QStringList{"Second & more"};
        // No entry holds the word, and a blank query matches nothing at all.
        QTest::newRow("nothing") << "xyzzy" << QStringList{};
        QTest::newRow("blank") << "  " << QStringList{};
    }

    void ranking()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        DemoPage page;
        SearchIndex index;
        index.indexPage(0, page.root.get());
        QCOMPARE(texts(index.match(query)), expected);
    }

    // A page read again replaces what was read before; equally good matches keep the order of the pages, whichever
    // was read first.
    void pagesReadInAnyOrder()
    {
        DemoPage zero;
        DemoPage one;
        one.pageTitle->setText(QStringLiteral("Other"));
        SearchIndex index;
        // Page 1 is read, then page 0, then page 1 again; the second reading of page 1 must
        // replace the first, not add to it.
        index.indexPage(1, one.root.get());
        index.indexPage(0, zero.root.get());
        index.indexPage(1, one.root.get());
        const QList<SearchIndex::Entry> results = index.match(QStringLiteral("take a"));
        QCOMPARE(describe(index, results), QStringList({QStringLiteral("control Take a break @Demo"),
                                                        QStringLiteral("control Take a break @Other")}));
        // 13 entries per DemoPage, as listed in indexesWhatTheUserReads, times two pages; a
        // duplicate reading of page 1 would give 39.
        QCOMPARE(index.entries().size(), 26);
    }

    // The text is read when it is looked for: a changed (translated) text is found as shown, the old one no more.
    void matchesTheTextAsShownNow()
    {
        DemoPage page;
        SearchIndex index;
        index.indexPage(0, page.root.get());
        // Changed after indexing; both the entry's text and its location's page title are read
        // anew at match time.
        page.takeBreak->setText(QStringLiteral("Eine &Pause machen"));
        page.pageTitle->setText(QStringLiteral("Vorführung"));
        QCOMPARE(texts(index.match(QStringLiteral("take a"))), QStringList());
        const QList<SearchIndex::Entry> results = index.match(QStringLiteral("pause"));
        QCOMPARE(describe(index, results), QStringList{QStringLiteral("control Eine Pause machen @Vorführung")});
        // A label that now shows a figure names nothing.
        page.outbreak->setText(QStringLiteral("42"));
        QCOMPARE(texts(index.match(QStringLiteral("outbreak"))), QStringList());
    }

    void hiddenAndDeletedWidgetsDropOut()
    {
        DemoPage page;
        SearchIndex index;
        index.indexPage(0, page.root.get());
        // The check box was hidden before indexing, so it is not matched yet.
        QCOMPARE(texts(index.match(QStringLiteral("hidden"))), QStringList());
        page.hidden->show();
        QCOMPARE(texts(index.match(QStringLiteral("hidden"))), QStringList{QStringLiteral("Hidden break")});
        // A hidden container hides what it holds.
        page.breaksCard->hide();
        QCOMPARE(texts(index.match(QStringLiteral("hidden"))), QStringList());
        page.breaksCard->show();
        // Tabs not in front are reachable: going there shows them.
        page.tabs->setCurrentIndex(0);
        // Shown and exposed so visibility is real on screen; the tab widget then hides the page of
        // tab 1 while tab 0 is in front, yet its group's contents are still found.
        page.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.root.get()));
        QCOMPARE(texts(index.match(QStringLiteral("inside"))), QStringList{QStringLiteral("Inside the group")});
        // Hiding the tab itself does drop it: its title no longer matches.
        page.tabs->setTabVisible(1, false);
        QCOMPARE(texts(index.match(QStringLiteral("second"))), QStringList());

        // Deleted after indexing; its entry is skipped from then on, while the other controls of
        // the same card still match.
        delete page.takeBreak;
        QCOMPARE(texts(index.match(QStringLiteral("take"))), QStringList());
        QCOMPARE(texts(index.match(QStringLiteral("break now"))), QStringList{QStringLiteral("Break now")});
    }

    // The same text in the same place shows once (three "Select" buttons of one card); at most `limit` results.
    void duplicatesAndLimit()
    {
        // No page title or cards here, so every entry has the same plain location.
        QWidget root;
        auto *layout = new QVBoxLayout(&root);
        // Three equal texts in one place merge into one "Select" result.
        for (int i = 0; i < 3; ++i) {
            layout->addWidget(makeButton(QStringLiteral("Select"), QStringLiteral("SecondaryAction")));
        }
        // 20 equally good matches, in page order, enough to reach kDefaultLimit.
        for (int i = 0; i < 20; ++i) {
            layout->addWidget(new QCheckBox(QStringLiteral("Item %1").arg(i)));
        }
        SearchIndex index;
        index.indexPage(0, &root);
        QCOMPARE(texts(index.match(QStringLiteral("select"))), QStringList{QStringLiteral("Select")});
        QCOMPARE(index.match(QStringLiteral("item")).size(), SearchIndex::kDefaultLimit);
        // An explicit limit of 3 keeps the first three in page order, since all tie on tier and
        // kind.
        QCOMPARE(texts(index.match(QStringLiteral("item"), 3)),
                 QStringList({QStringLiteral("Item 0"), QStringLiteral("Item 1"), QStringLiteral("Item 2")}));
    }

    // What a result lights up: the card or group box around it, or itself outside cards; nothing for pages and tabs.
    void cardOf()
    {
        DemoPage page;
        SearchIndex index;
        index.indexPage(0, page.root.get());
        // QList::value(0) gives a default Entry when nothing matched.
        auto first = [&index](const char *query) { return index.match(QString::fromLatin1(query)).value(0); };
        QCOMPARE(SearchIndex::cardOf(first("take a")), page.breaksCard);
        QCOMPARE(SearchIndex::cardOf(first("breaks")), page.breaksCard);
        QCOMPARE(SearchIndex::cardOf(first("inside")), page.group);
        // The timer button sits in a tab but in no card, so it lights up itself.
        QCOMPARE(SearchIndex::cardOf(first("timer")), first("timer").widget.data());
        // The page title and the tab title have no card to light up.
        QCOMPARE(SearchIndex::cardOf(first("demo")), nullptr);
        QCOMPARE(SearchIndex::cardOf(first("second")), nullptr);
    }

    // Without a page title a place is named by its tab alone.
    void locationWithoutPageTitle()
    {
        DemoPage page;
        // Deleted before indexing, so the index never sees a page title.
        delete page.pageTitle;
        SearchIndex index;
        index.indexPage(0, page.root.get());
        QCOMPARE(describe(index, index.match(QStringLiteral("inside"))),
                 QStringList{QStringLiteral("control Inside the group @Second & more")});
        // Outside any tab and with no page title the location is empty, leaving "@" alone.
        QCOMPARE(describe(index, index.match(QStringLiteral("outbreak"))),
                 QStringList{QStringLiteral("control Outbreak @")});
    }
};

// QTEST_MAIN rather than the GUI-less form, since the tests create widgets and show a window.
QTEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
