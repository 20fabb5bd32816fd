#pragma once

#include "ui/widgets/SearchIndex.h"
#include "ui/widgets/SearchPopup.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

class LazyPageStack;

// The top bar's search field. It looks through the titles and labels of every page (every tab of a page with tabs)
// and lists the best matches under the field; choosing one (Enter, or a click) goes to its page and tab, scrolls its
// card into view and lights the card up for a moment. The pages are built and read the first time the field gets
// the focus or a text, one page per event-loop turn, so a start in the tray builds none of them for it.
class TopSearch : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kHighlightMs = 1500;

    explicit TopSearch(LazyPageStack *pages, QWidget *parent = nullptr);
    ~TopSearch() override;

    const SearchIndex &index() const { return m_index; }
    // True once every page was read; they are read again (without being built again) each time the field gets
    // the focus, for controls added since.
    bool isIndexed() const { return m_indexed; }
    // The results on show, best first.
    const QList<SearchIndex::Entry> &results() const { return m_results; }
    // Null until the first search.
    SearchPopup *popup() const { return m_popup; }
    bool isPopupVisible() const;
    // The card lit up now, or null.
    QWidget *highlighted() const { return m_highlighted; }
    void setHighlightDuration(int milliseconds) { m_highlightTimer.setInterval(milliseconds); }

    // Goes to a result on show, as Enter or a click on it does.
    void openResult(int row);

signals:
    // The owner shows this page (the sidebar follows).
    void pageRequested(int page);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startIndexing();
    void indexNextPage();
    void updateResults();
    void showPopup();
    void hidePopup();
    void reveal(const SearchIndex::Entry &entry);
    void highlight(QWidget *card);
    void clearHighlight();

    LazyPageStack *m_pages;
    SearchIndex m_index;
    QList<int> m_pendingPages;
    QTimer m_indexTimer;
    bool m_indexed = false;
    QList<SearchIndex::Entry> m_results;
    QPointer<SearchPopup> m_popup;
    QPointer<QWidget> m_highlighted;
    QTimer m_highlightTimer;
};
