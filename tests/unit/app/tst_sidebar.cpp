/*
 * Checks the sidebar's layout, painting and navigation at heights from a small laptop screen up to
 * a tall window. Each test builds a Sidebar from the five page names. It then shows the sidebar
 * and inspects its child widgets, its promotional card or a grab of its pixels. The app style is
 * applied once before all tests, because sizes and painting depend on it.
 */
#include "app/Sidebar.h"
#include "ui/widgets/AppTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QtTest>

class TestSidebar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::applyAppStyle(*qApp); }

    void textsAreNeverClipped_data()
    {
        QTest::addColumn<int>("height");
        // From a 1366x768 laptop's client area up to a tall desktop window.
        for (int height = 620; height <= 1100; height += 40) {
            // Adds thirteen rows: 620, 660 and so on up to 1100 px.
            QTest::addRow("%d px", height) << height;
        }
    }

    void textsAreNeverClipped()
    {
        QFETCH(int, height);
        Sidebar sidebar(pageNames());
        sidebar.resize(280, height);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        // Lets pending layout work finish before any geometry is read.
        QCoreApplication::processEvents();

        const QRect inside = sidebar.rect();
        for (QWidget *child : sidebar.findChildren<QWidget *>()) {
            // Children hidden inside the sidebar, such as a card that stepped aside, are skipped.
            if (!child->isVisibleTo(&sidebar)) {
                continue;
            }
            const QRect box(child->mapTo(&sidebar, QPoint(0, 0)), child->size());
            QVERIFY2(inside.contains(box), qPrintable(describe(child)));
            int needed = child->minimumSizeHint().height();
            // For a word-wrapping label, the height it needs at its actual width is what counts,
            // so heightForWidth replaces the size hint.
            if (auto *label = qobject_cast<QLabel *>(child); label && label->wordWrap()) {
                needed = label->heightForWidth(label->width());
            }
            QVERIFY2(child->height() >= needed,
                     qPrintable(describe(child) + QStringLiteral(" needs %1 px").arg(needed)));
        }
    }

    void storeCardShowsWhenThereIsRoom_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("cardShown");
        QTest::newRow("tall window") << 1000 << true;
        QTest::newRow("short laptop window") << 640 << false;
    }

    void storeCardShowsWhenThereIsRoom()
    {
        QFETCH(int, height);
        QFETCH(bool, cardShown);
        Sidebar sidebar(pageNames());
        sidebar.resize(280, height);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        // At 1000 px the card is shown; at 640 px it is hidden.
        QCOMPARE(sidebar.promoCard()->isVisible(), cardShown);

        // Growing the window again brings a stepped-aside card back, and the reverse.
        sidebar.resize(280, cardShown ? 640 : 1000);
        QCoreApplication::processEvents();
        QCOMPARE(sidebar.promoCard()->isVisible(), !cardShown);
    }

    void paintsItsGlassBackground()
    {
        QWidget host;
        host.setObjectName(QStringLiteral("Host"));
        host.setStyleSheet(QStringLiteral("#Host { background: #000000; }"));
        host.resize(300, 700);
        auto *sidebar = new Sidebar(pageNames(), &host);
        // The sidebar starts 10 px in from the host's edge, so x = 4 is host background and x = 20
        // lies 10 px inside the sidebar.
        sidebar->setGeometry(10, 10, 280, 680);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QImage image = host.grab().toImage();
        // Pure black here shows that the host paints black, which gives a known base for the
        // lightness check.
        QCOMPARE(image.pixelColor(4, 350), QColor(Qt::black));
        // Inside the sidebar's left margin, where no child paints, the translucent glass lightens the host.
        const QColor glass = image.pixelColor(10 + 10, 350);
        QVERIFY2(glass.lightness() > 8, qPrintable(glass.name()));
    }

    void pageButtonsFormOneExclusiveGroup()
    {
        Sidebar sidebar(pageNames());
        QButtonGroup *group = sidebar.navigation();
        QCOMPARE(group->buttons().size(), 5);
        // Button ids follow the order of pageNames, and the first page starts checked.
        QVERIFY(group->button(0)->isChecked());
        QCOMPARE(group->button(1)->text(), QStringLiteral("Protect"));
        QSignalSpy clicked(group, &QButtonGroup::idClicked);
        group->button(3)->click();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);
        // The group is exclusive, so checking button 3 unchecked button 0.
        QVERIFY(!group->button(0)->isChecked());
    }

private:
    static QStringList pageNames()
    {
        // Five names, which give button ids 0 to 4.
        return {QStringLiteral("Home"), QStringLiteral("Protect"), QStringLiteral("Exercises"),
                QStringLiteral("Reports"), QStringLiteral("Settings")};
    }

    static QString describe(QWidget *widget)
    {
        // Builds a failure message from the widget's class name, its text if it is a label or a
        // button, and its position and size.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
        }
        return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
            .arg(QString::fromLatin1(widget->metaObject()->className()), text)
            .arg(widget->x())
            .arg(widget->y())
            .arg(widget->width())
            .arg(widget->height());
    }
};

QTEST_MAIN(TestSidebar)
#include "tst_sidebar.moc"
