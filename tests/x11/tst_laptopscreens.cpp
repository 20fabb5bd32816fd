#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

namespace {

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        text = label->text();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        text = button->text();
    }
    return QStringLiteral("%1 \"%2\" %3x%4")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(60))
        .arg(widget->width())
        .arg(widget->height());
}

// The nearest scroll area around the widget, if any: what lies outside its viewport is reached by scrolling.
QScrollArea *scrollAreaAround(QWidget *widget, QWidget *top)
{
    for (QWidget *parent = widget->parentWidget(); parent && parent != top; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            return area;
        }
    }
    return nullptr;
}

// Whether a label or button shows its text whole: as wide as its text asks (a wrapped label as tall as its
// lines need at its width).
bool showsWholeText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty() || label->hasScaledContents() || !label->pixmap().isNull()) {
            return true;
        }
        if (label->wordWrap()) {
            return label->height() >= label->heightForWidth(label->width());
        }
        const QSize hint = label->sizeHint();
        return label->width() >= hint.width() && label->height() >= hint.height() - 1;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->text().isEmpty()) {
            return true;
        }
        const QFontMetrics metrics(button->font());
        return button->width() >= metrics.horizontalAdvance(button->text()) && button->height() >= metrics.height();
    }
    return true;
}

} // namespace

// On a laptop's screen (the private session runs it at 1280x800 and at 1366x768) the window opens inside the
// available area, every page's controls lie inside the window or in a scroll area that reaches them, and no label
// or button is narrower or shorter than its text.
class TestLaptopScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the X session");
        }
        m_window = std::make_unique<MainWindow>(m_platform.services(), &m_clock);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->frameGeometry() != m_window->geometry(), 3000);
    }
    void cleanupTestCase() { m_window.reset(); }

    void windowOpensInsideTheAvailableArea()
    {
        const QRect available = m_window->screen()->availableGeometry();
        qInfo("screen %dx%d, available %dx%d, frame %dx%d", m_window->screen()->size().width(),
              m_window->screen()->size().height(), available.width(), available.height(),
              m_window->frameGeometry().width(), m_window->frameGeometry().height());
        QVERIFY2(available.contains(m_window->frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                                                               .arg(m_window->frameGeometry().x())
                                                                               .arg(m_window->frameGeometry().y())
                                                                               .arg(m_window->frameGeometry().width())
                                                                               .arg(m_window->frameGeometry().height())
                                                                               .arg(available.width())
                                                                               .arg(available.height())));
    }

    void everythingReachableAndWhole_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::newRow("Home") << 0 << -1;
        for (int tab = 0; tab < 5; ++tab) {
            QTest::newRow(qPrintable(QStringLiteral("Protect tab %1").arg(tab))) << 1 << tab;
        }
        QTest::newRow("Exercises") << 2 << -1;
        QTest::newRow("Reports") << 3 << -1;
        QTest::newRow("Settings") << 4 << -1;
        QTest::newRow("Devices") << 5 << -1;
    }
    void everythingReachableAndWhole()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        m_window->switchPage(page);
        if (tab >= 0) {
            m_window->protectPage()->tabs()->setCurrentIndex(tab);
        }
        QTest::qWait(100);
        const QRect inside = m_window->rect();
        QStringList outside;
        QStringList cut;
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !(qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget))) {
                continue;
            }
            // Within a scroll area the area itself must be inside the window; what it holds is reached by scrolling.
            QWidget *frame = scrollAreaAround(widget, m_window.get());
            QWidget *checked = frame ? frame : widget;
            const QRect placed(checked->mapTo(m_window.get(), QPoint(0, 0)), checked->size());
            if (!inside.contains(placed)) {
                outside << describe(checked);
            }
            if (!showsWholeText(widget)) {
                cut << describe(widget);
            }
        }
        outside.removeDuplicates();
        QVERIFY2(outside.isEmpty(),
                 qPrintable(QStringLiteral("outside the window: ") + outside.join(QStringLiteral("; "))));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("text cut off: ") + cut.join(QStringLiteral("; "))));
    }

private:
    TempStore m_store;
    FakePlatform m_platform;
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(10, 0))};
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestLaptopScreens)
#include "tst_laptopscreens.moc"
