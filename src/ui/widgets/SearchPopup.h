#pragma once

#include <QListWidget>

// The list of search results under the search field: each row the text found, with where it is on the right. It
// is a child of the window rather than a window of its own and never takes the focus, so typing stays in the
// field, which moves the selection with Up and Down.
class SearchPopup : public QListWidget {
    Q_OBJECT

public:
    struct Row {
        QString text;
        QString location;
    };

    explicit SearchPopup(QWidget *parent = nullptr);

    // Shows these rows and selects the first.
    void setRows(const QList<Row> &rows);
    // Shows one row that cannot be chosen ("No matches").
    void setMessage(const QString &text);
    // How many rows can be chosen.
    int resultCount() const { return m_resultCount; }
    // The selected row, or -1.
    int selectedRow() const;
    // Moves the selection by `step` rows, stopping at the first and the last.
    void moveSelection(int step);
    // Shows the popup under `anchor` (in the parent's coordinates), at least `minimumWidth` wide and as tall as its
    // rows, within the parent; it scrolls only when the parent is too short for them.
    void showBelow(QWidget *anchor, int minimumWidth);

signals:
    // A row was clicked.
    void rowChosen(int row);

private:
    int m_resultCount = 0;
};
