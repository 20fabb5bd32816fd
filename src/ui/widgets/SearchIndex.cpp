/*
 * Builds a flat list of searchable entries by walking each page's widget tree: tab titles, page
 * titles, card titles and controls, each with its page and tab index. indexPage replaces one
 * page's entries. match() reads each entry's current text again, skips widgets that are gone,
 * hidden on purpose or in a hidden tab, and ranks the rest by tier, kind and page. It then drops
 * duplicates that share a page, a tab and a case-folded text. location() and cardOf() turn a
 * result into a breadcrumb and the widget holding it.
 */
#include "ui/widgets/SearchIndex.h"

#include "ui/widgets/GlassCard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <optional>

namespace {

// Buttons, group boxes and tabs read "&x" as a shortcut mark and "&&" as one "&".
QString withoutMnemonics(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Example: "Save && &Exit" becomes "Save & Exit". The "&&" keeps its second "&", the "&E"
        // keeps "E", and a trailing "&" is kept as it is.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out.append(text.at(i));
    }
    return out;
}

QString cleaned(const QString &text, bool mnemonics)
{
    // Rich text is reduced to plain text; simplified() trims and collapses whitespace, so
    // "<b>Auto</b>\n  save" becomes "Auto save".
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    if (mnemonics) {
        plain = withoutMnemonics(plain);
    }
    return plain.simplified();
}

// Figures (scores, times, percentages) change all the time and name nothing.
bool hasLetter(const QString &text)
{
    // A text such as "42%" or "1:05" has no letter and is not indexed.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// What a widget offers to the index: its kind, or nothing. Word-wrapped labels are descriptions and status
// lines, plain-text labels show what came from outside (device names, service messages), figures change.
std::optional<SearchIndex::Kind> kindOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const QString name = label->objectName();
        // Object names serve as markers of the label's role.
        if (label->wordWrap() || label->textFormat() == Qt::PlainText || name == QLatin1String("MetricValue")) {
            return std::nullopt;
        }
        if (name == QLatin1String("PageTitle")) {
            return SearchIndex::Kind::Page;
        }
        return name == QLatin1String("SectionTitle") ? SearchIndex::Kind::Card : SearchIndex::Kind::Control;
    }
    if (qobject_cast<const QGroupBox *>(widget)) {
        return SearchIndex::Kind::Card;
    }
    if (qobject_cast<const QAbstractButton *>(widget)) {
        // The "i" of a card's help names nothing.
        if (widget->objectName() == QLatin1String("InfoIcon")) {
            return std::nullopt;
        }
        return SearchIndex::Kind::Control;
    }
    return std::nullopt;
}

QWidget *enclosingCard(QWidget *widget)
{
    // Walks up from the widget itself and stops at the window, so the innermost card wins.
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (qobject_cast<GlassCard *>(widget) || qobject_cast<QGroupBox *>(widget)) {
            return widget;
        }
    }
    return nullptr;
}

bool startsWord(const QString &text, int position)
{
    // Example: "save" at position 4 of "autosave" follows "o" and does not start a word, while at
    // position 5 of "auto save" it follows a space and does.
    return position == 0 || !text.at(position - 1).isLetterOrNumber();
}

} // namespace

void SearchIndex::indexPage(int page, QWidget *root)
{
    // Removing before walking lets a page be indexed again without duplicates; a null root just
    // clears the page's entries.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [page](const Entry &entry) { return entry.page == page; }),
        m_entries.end());
    if (root) {
        QSet<const QWidget *> titledCards;
        // Tab -1 marks entries that are not inside any tab.
        walk(root, page, -1, titledCards);
    }
}

void SearchIndex::walk(QWidget *widget, int page, int tab, QSet<const QWidget *> &titledCards)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        // The tab bar and the stack are the tab widget's own; only the pages hold what the user looks for.
        for (int i = 0; i < tabs->count(); ++i) {
            // A tab's entry points at the QTabWidget, and its tab index tells which title it is.
            m_entries.append({cleaned(tabs->tabText(i), true), page, i, tabs, Kind::Tab});
            walk(tabs->widget(i), page, i, titledCards);
        }
        // Returning here keeps the walk out of the tab bar and the tab widget's internal stack.
        return;
    }
    if (const std::optional<Kind> kind = kindOf(widget)) {
        Entry entry{QString(), page, tab, widget, *kind};
        entry.text = shownText(entry);
        // A card has one title, its first; a later title-sized text is a sub-heading or a value on show (the
        // current mode), no better than a control.
        if (entry.kind == Kind::Card && qobject_cast<QLabel *>(widget)) {
            // Only labels count towards a card's title; a group box's own title does not fill the
            // slot.
            if (const QWidget *card = enclosingCard(widget)) {
                if (titledCards.contains(card)) {
                    entry.kind = Kind::Control;
                }
                titledCards.insert(card);
            }
        }
        if (hasLetter(entry.text)) {
            m_entries.append(entry);
        }
    }
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        // Child windows such as dialogs are not part of the page and are skipped.
        if (childWidget && !childWidget->isWindow()) {
            walk(childWidget, page, tab, titledCards);
        }
    }
}

SearchIndex::Tier SearchIndex::matchTier(const QString &text, const QString &query)
{
    // The simplified query turns "  auto   save " into "auto save".
    const QString wanted = query.simplified();
    if (wanted.isEmpty() || text.isEmpty()) {
        return Tier::None;
    }
    // Example: for the query "auto save", "Autosave interval" finds "auto" at a word start but
    // "save" only inside a word, giving Anywhere. "Save automatically" finds both words at word
    // starts, giving WordStart.
    if (text.startsWith(wanted, Qt::CaseInsensitive)) {
        return Tier::TextStart;
    }
    bool everyWordStarts = true;
    for (const QString &word : wanted.split(QLatin1Char(' '))) {
        bool found = false;
        bool atStart = false;
        // Later occurrences are checked only while each earlier one fell inside a word; the first
        // word-start occurrence ends the search.
        for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0 && !atStart;
             at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            found = true;
            atStart = startsWord(text, at);
        }
        if (!found) {
            return Tier::None;
        }
        everyWordStarts = everyWordStarts && atStart;
    }
    return everyWordStarts ? Tier::WordStart : Tier::Anywhere;
}

QList<SearchIndex::Entry> SearchIndex::match(const QString &query, int limit) const
{
    struct Found {
        Tier tier;
        Entry entry;
    };
    QList<Found> found;
    for (const Entry &entry : m_entries) {
        // A widget that is gone, or hidden other than by a stack, gives no result.
        if (!entry.widget || !isReachable(entry.widget)) {
            continue;
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(entry.widget);
            entry.kind == Kind::Tab && tabs && !tabs->isTabVisible(entry.tab)) {
            continue;
        }
        Entry shown = entry;
        // Text is read again at match time, so results show what the widget says now; a text that
        // has lost its letters no longer matches.
        shown.text = shownText(entry);
        const Tier tier = hasLetter(shown.text) ? matchTier(shown.text, query) : Tier::None;
        if (tier != Tier::None) {
            found.append({tier, shown});
        }
    }
    // Pages were indexed in any order; within a page the walk's order (reading order) stays.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.tier != b.tier) {
            return a.tier < b.tier;
        }
        if (a.entry.kind != b.entry.kind) {
            return a.entry.kind < b.entry.kind;
        }
        return a.entry.page < b.entry.page;
    });
    QList<Entry> results;
    QSet<QString> seen;
    for (const Found &item : found) {
        // limit counts distinct results, so a limit of 0 or less returns an empty list.
        if (results.size() >= limit) {
            break;
        }
        // Entries with the same case-folded text on the same page and tab collapse into the
        // best-ranked one.
        const QString key =
            QStringLiteral("%1/%2/%3").arg(item.entry.page).arg(item.entry.tab).arg(item.entry.text.toCaseFolded());
        if (!seen.contains(key)) {
            seen.insert(key);
            results.append(item.entry);
        }
    }
    return results;
}

QString SearchIndex::titleOf(int page, int tab, Kind kind) const
{
    for (const Entry &entry : m_entries) {
        // The first matching entry in index order wins; the tab index is compared only for tabs.
        if (entry.page == page && entry.kind == kind && (kind != Kind::Tab || entry.tab == tab)) {
            return shownText(entry);
        }
    }
    return QString();
}

QString SearchIndex::location(const Entry &entry) const
{
    const QString pageTitle = titleOf(entry.page, -1, Kind::Page);
    // A result outside any tab is located by its page title alone.
    if (entry.tab < 0) {
        return pageTitle;
    }
    const QString tabTitle = titleOf(entry.page, entry.tab, Kind::Tab);
    if (pageTitle.isEmpty()) {
        return tabTitle;
    }
    // The separator is translatable, so a language can change its form or order.
    return QCoreApplication::translate("SearchIndex", "%1 › %2").arg(pageTitle, tabTitle);
}

QString SearchIndex::shownText(const Entry &entry)
{
    QWidget *widget = entry.widget;
    if (!widget) {
        return QString();
    }
    if (entry.kind == Kind::Tab) {
        auto *tabs = qobject_cast<QTabWidget *>(widget);
        // The index is checked against the count because tabs may have been removed since the page
        // was indexed.
        return tabs && entry.tab < tabs->count() ? cleaned(tabs->tabText(entry.tab), true) : QString();
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        return cleaned(label->text(), false);
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        return cleaned(button->text(), true);
    }
    if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        return cleaned(group->title(), true);
    }
    return QString();
}

QWidget *SearchIndex::cardOf(const Entry &entry)
{
    if (entry.kind == Kind::Page || entry.kind == Kind::Tab) {
        return nullptr;
    }
    QWidget *card = enclosingCard(entry.widget);
    // Falls back to the widget itself when no card encloses it.
    return card ? card : entry.widget.data();
}

bool SearchIndex::isReachable(const QWidget *widget)
{
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        // Only a widget hidden by hide() or setVisible(false) counts here. Pages that a
        // QStackedWidget keeps hidden, including those behind a tab widget, stay reachable.
        const bool hiddenOnPurpose = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (hiddenOnPurpose && !qobject_cast<const QStackedWidget *>(widget->parentWidget())) {
            return false;
        }
    }
    return true;
}
