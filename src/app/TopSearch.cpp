#include "app/TopSearch.h"

#include "ui/widgets/AppTheme.h"
#include "ui/widgets/LazyPageStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>

namespace {

// Wide enough for a long label beside "Protect › Windows & Shortcuts".
constexpr int kPopupMinimumWidth = 620;

void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Brings forward, in every tab widget that holds it, the tab it is on.
void showTabsOf(QWidget *widget)
{
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(ancestor)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(widget)) {
                    tabs->setCurrentIndex(i);
                }
            }
        }
    }
}

} // namespace

TopSearch::TopSearch(LazyPageStack *pages, QWidget *parent) : QLineEdit(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("TopSearch"));
    setPlaceholderText(tr("Search protection, reminders, exercises..."));
    setAccessibleName(tr("Search"));
    setClearButtonEnabled(true);
    setMinimumWidth(320);

    m_indexTimer.setInterval(0);
    connect(&m_indexTimer, &QTimer::timeout, this, &TopSearch::indexNextPage);
    m_highlightTimer.setSingleShot(true);
    m_highlightTimer.setInterval(kHighlightMs);
    connect(&m_highlightTimer, &QTimer::timeout, this, &TopSearch::clearHighlight);
    connect(this, &QLineEdit::textChanged, this, &TopSearch::updateResults);
}

TopSearch::~TopSearch()
{
    qApp->removeEventFilter(this);
    clearHighlight();
}

bool TopSearch::isPopupVisible() const
{
    const SearchPopup *popup = m_popup;
    return popup && popup->isVisible();
}

void TopSearch::startIndexing()
{
    if (m_indexTimer.isActive()) {
        return;
    }
    m_pendingPages.clear();
    for (int page = 0; page < m_pages->count(); ++page) {
        m_pendingPages.append(page);
    }
    m_indexTimer.start();
}

void TopSearch::indexNextPage()
{
    if (!m_pendingPages.isEmpty()) {
        const int page = m_pendingPages.takeFirst();
        m_index.indexPage(page, m_pages->page(page));
    }
    if (m_pendingPages.isEmpty()) {
        m_indexTimer.stop();
        m_indexed = true;
    }
    // Results found on the page just read join the list on show at once.
    if (isPopupVisible()) {
        updateResults();
    }
}

void TopSearch::updateResults()
{
    const QString query = text().simplified();
    if (query.isEmpty()) {
        m_results.clear();
        hidePopup();
        return;
    }
    if (!m_indexed) {
        startIndexing();
    }
    m_results = m_index.match(query);
    SearchPopup *popup = m_popup;
    if (!popup) {
        // A child of the window, over its pages: it shows in the window's own picture and takes no focus.
        popup = m_popup = new SearchPopup(window());
        connect(popup, &SearchPopup::rowChosen, this, &TopSearch::openResult);
    }
    if (m_results.isEmpty()) {
        popup->setMessage(m_indexed ? tr("No matches") : tr("Searching..."));
    } else {
        QList<SearchPopup::Row> rows;
        for (const SearchIndex::Entry &entry : m_results) {
            rows.append({entry.text, m_index.location(entry)});
        }
        popup->setRows(rows);
    }
    showPopup();
}

void TopSearch::showPopup()
{
    SearchPopup *popup = m_popup;
    if (!popup) {
        return;
    }
    popup->showBelow(this, kPopupMinimumWidth);
    // While it shows, a press anywhere else closes it and a resized window moves it.
    qApp->installEventFilter(this);
}

void TopSearch::hidePopup()
{
    qApp->removeEventFilter(this);
    if (SearchPopup *popup = m_popup) {
        popup->hide();
    }
}

bool TopSearch::eventFilter(QObject *watched, QEvent *event)
{
    SearchPopup *popup = m_popup;
    if (event->type() == QEvent::MouseButtonPress && popup) {
        auto *target = qobject_cast<QWidget *>(watched);
        const bool inside =
            target && (target == this || isAncestorOf(target) || target == popup || popup->isAncestorOf(target));
        if (target && !inside) {
            hidePopup();
        }
    } else if (event->type() == QEvent::Resize && watched == window() && isPopupVisible()) {
        showPopup();
    }
    return QLineEdit::eventFilter(watched, event);
}

void TopSearch::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A window that opens gives the focus to its first field: that is no search yet, and must not build the pages.
    if (event->reason() == Qt::ActiveWindowFocusReason && !m_indexed) {
        return;
    }
    startIndexing();
    if (!text().trimmed().isEmpty()) {
        updateResults();
    }
}

void TopSearch::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        hidePopup();
    }
}

void TopSearch::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (SearchPopup *popup = m_popup; popup && popup->isVisible()) {
            popup->moveSelection(event->key() == Qt::Key_Down ? 1 : -1);
        } else {
            updateResults();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!text().trimmed().isEmpty()) {
            // Enter typed before the pages were read finds what they hold all the same.
            if (!m_indexed) {
                while (m_indexTimer.isActive()) {
                    indexNextPage();
                }
            }
            const SearchPopup *popup = m_popup;
            const int selected = popup && popup->isVisible() ? popup->selectedRow() : -1;
            openResult(selected >= 0 ? selected : 0);
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        // The first Escape empties the field; the next one leaves it.
        if (!text().isEmpty() || isPopupVisible()) {
            clear();
            hidePopup();
        } else {
            clearFocus();
        }
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TopSearch::openResult(int row)
{
    if (row < 0 || row >= m_results.size()) {
        return;
    }
    const SearchIndex::Entry entry = m_results.at(row);
    hidePopup();
    QWidget *widget = entry.widget;
    if (!widget) {
        return;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(widget); tabs && entry.kind == SearchIndex::Kind::Tab) {
        tabs->setCurrentIndex(entry.tab);
    }
    showTabsOf(widget);
    emit pageRequested(entry.page);
    // The page may have been shown just now: its geometry settles in this turn's events.
    QTimer::singleShot(0, this, [this, entry] { reveal(entry); });
}

void TopSearch::reveal(const SearchIndex::Entry &entry)
{
    QWidget *widget = entry.widget;
    if (!widget) {
        return;
    }
    QWidget *card = SearchIndex::cardOf(entry);
    QList<QWidget *> targets;
    if (card) {
        targets.append(card);
    }
    if (widget != card) {
        targets.append(widget); // a control low in a tall card
    }
    // Inner scroll areas (a tab's) first, then the page's.
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(ancestor)) {
            for (QWidget *target : targets) {
                area->ensureWidgetVisible(target);
            }
        }
    }
    if (card) {
        highlight(card);
    }
}

void TopSearch::highlight(QWidget *card)
{
    clearHighlight();
    m_highlighted = card;
    card->setProperty(AppTheme::kSearchHighlightProperty, true);
    repolish(card);
    m_highlightTimer.start();
}

void TopSearch::clearHighlight()
{
    m_highlightTimer.stop();
    if (QWidget *card = m_highlighted) {
        // Removed, not set to false: the widget is left exactly as it was.
        card->setProperty(AppTheme::kSearchHighlightProperty, QVariant());
        repolish(card);
    }
    m_highlighted = nullptr;
}
