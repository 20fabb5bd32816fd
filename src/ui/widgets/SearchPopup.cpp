/*
 * Shows search results as list rows, each keeping its location under a custom role that
 * ResultDelegate paints right-aligned beside the elided text. setRows and setMessage both clear
 * the list, and only setRows leaves m_resultCount above zero; selectedRow, moveSelection and the
 * click handler rely on that count, so the message row can never be selected or chosen. showBelow
 * sums the current rows' heights, so it belongs after setRows or setMessage.
 */
#include "ui/widgets/SearchPopup.h"

#include "ui/widgets/AppTheme.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The row's location sits beside the display text under its own role, one above Qt::UserRole;
// setRows writes it and the delegate reads it.
constexpr int kLocationRole = Qt::UserRole + 1;
constexpr int kGap = 6;           // between the field and the popup
constexpr int kWindowMargin = 12; // kept free between the popup and the window's edges
constexpr int kColumnGap = 24;    // between a row's text and its location

// Draws the row's background the style sheet's way, then its text on the left and its place, muted, on the right;
// a long text is shortened, never the place.
class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // initStyleOption fills opt.text from the display role; the text is kept and then cleared
        // so that the style draws only the background and selection, and both columns are drawn by
        // hand below.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *view = opt.widget;
        QStyle *style = view->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

        // Both columns share the rectangle the style gives the text.
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        const QString location = index.data(kLocationRole).toString();
        painter->save();
        painter->setFont(opt.font);
        const QFontMetrics metrics(opt.font);
        const int locationWidth = location.isEmpty() ? 0 : metrics.horizontalAdvance(location);
        painter->setPen(AppTheme::kTextSecondary);
        // The location is drawn first, right-aligned and never elided, so it always shows whole.
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, location);
        // For example, a 300 px area with an 80 px location leaves 300 - 80 - 24 = 196 px for the
        // text; an empty location leaves all 300.
        const int textWidth = area.width() - (locationWidth > 0 ? locationWidth + kColumnGap : 0);
        // The message row has no flags, so it is drawn in the muted colour like a location.
        const bool choosable = index.flags().testFlag(Qt::ItemIsEnabled);
        painter->setPen(choosable ? AppTheme::kTextPrimary : AppTheme::kTextSecondary);
        painter->drawText(QRect(area.left(), area.top(), textWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, textWidth));
        // Restoring hands the painter back with its earlier pen and font.
        painter->restore();
    }
};

} // namespace

SearchPopup::SearchPopup(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("SearchPopup"));
    setAccessibleName(tr("Search results"));
    // The field keeps the keyboard focus and drives the selection through moveSelection.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling stays off until showBelow finds the rows taller than the room.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new ResultDelegate(this));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Only enabled rows are results; the message row is never reported.
        if (item->flags().testFlag(Qt::ItemIsEnabled)) {
            emit rowChosen(row(item));
        }
    });
    hide();
}

void SearchPopup::setRows(const QList<Row> &rows)
{
    clear();
    for (const Row &row : rows) {
        auto *item = new QListWidgetItem(row.text, this);
        item->setData(kLocationRole, row.location);
        // The tooltip carries the full text and location, since the delegate may elide the text.
        item->setToolTip(row.location.isEmpty() ? row.text : tr("%1 — %2").arg(row.text, row.location));
    }
    m_resultCount = rows.size();
    if (m_resultCount > 0) {
        setCurrentRow(0);
    }
}

void SearchPopup::setMessage(const QString &text)
{
    clear();
    auto *item = new QListWidgetItem(text, this);
    // With no flags the row is neither enabled nor selectable.
    item->setFlags(Qt::NoItemFlags);
    // A zero count makes selectedRow return -1 and moveSelection do nothing.
    m_resultCount = 0;
}

int SearchPopup::selectedRow() const
{
    return m_resultCount > 0 ? currentRow() : -1;
}

void SearchPopup::moveSelection(int step)
{
    if (m_resultCount == 0) {
        return;
    }
    // The step is clamped to the results: with 3 rows at row 2, a step of +1 gives qBound(0, 3, 2)
    // = 2; with no current row (-1), +1 gives 0.
    setCurrentRow(qBound(0, currentRow() + step, m_resultCount - 1));
}

void SearchPopup::showBelow(QWidget *anchor, int minimumWidth)
{
    QWidget *host = parentWidget();
    if (!host || !anchor) {
        return;
    }
    // The popup starts kGap pixels under the anchor's bottom edge, in the host's coordinates.
    const QPoint topLeft = anchor->mapTo(host, QPoint(0, anchor->height() + kGap));
    // For example, anchor 200 px, minimum 320, host 1000 px wide, x 700: qMin(320, 1000 - 700 -
    // 12) = 288.
    const int width = qMin(qMax(anchor->width(), minimumWidth), host->width() - topLeft.x() - kWindowMargin);
    const int room = host->height() - topLeft.y() - kWindowMargin;
    int rowsHeight = 0;
    for (int i = 0; i < count(); ++i) {
        rowsHeight += sizeHintForRow(i);
    }
    // The border and padding of the style sheet are what the widget has beyond its viewport, known once it shows.
    show();
    raise();
    // A first size from the rows alone lets the viewport be measured; the second adds the chrome,
    // e.g. 5 rows of 32 px plus 10 px gives 170 when the room allows.
    setGeometry(QRect(topLeft, QSize(width, qMin(rowsHeight, room))));
    const int chrome = height() - viewport()->height();
    setGeometry(QRect(topLeft, QSize(width, qMin(rowsHeight + chrome, room))));
    // The scroll bar appears only when rows and chrome together exceed the room.
    setVerticalScrollBarPolicy(rowsHeight + chrome > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
