#include "TempStore.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/FocusVisionTab.h"
#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

class TestFocusVisionTab : public QObject {
    Q_OBJECT

private slots:
    // The "Eye Testing" card sits at row 0, column 1 of the tab's grid: header with help, a note and four
    // buttons.
    void eyeTestingCard()
    {
        FocusVisionTab tab;
        auto *grid = qobject_cast<QGridLayout *>(tab.layout());
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), 18);
        QCOMPARE(grid->columnStretch(0), 1);
        QCOMPARE(grid->columnStretch(1), 1);
        GlassCard *card = tab.findChild<GlassCard *>();
        QVERIFY(card);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(card), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 0);
        QCOMPARE(column, 1);
        QCOMPARE(columnSpan, 1);

        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("SectionTitle"))->text(), QStringLiteral("Eye Testing"));
        QPushButton *info = card->findChild<QPushButton *>(QStringLiteral("InfoIcon"));
        QVERIFY(info);
        QCOMPARE(info->toolTip(),
                 QStringLiteral("Simple self-check tests that help you notice changes in your vision."));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("MutedText"))->text(),
                 QStringLiteral("Four self-check tests are available as desktop dialogs."));
        QStringList texts;
        for (QPushButton *button : tab.visionButtons()) {
            QVERIFY(card->isAncestorOf(button));
            QCOMPARE(button->objectName(), QStringLiteral("SecondaryAction"));
            texts.append(button->text());
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Open Amsler Grid"), QStringLiteral("Open Astigmatism Test"),
                              QStringLiteral("Open Visual Acuity Test"), QStringLiteral("Open Color Vision Test")}));
    }

    // The buttons open tests 0 to 3, through the Protect page to whoever listens to it.
    void buttonsReachThePage()
    {
        TempStore store;
        AppState state;
        ProtectPage page(state);
        QCOMPARE(qobject_cast<QScrollArea *>(page.tabs()->widget(ProtectPage::FocusVisionTabIndex))->widget(),
                 page.focusVisionTab());
        QSignalSpy requested(&page, &ProtectPage::visionTestRequested);
        const QList<QPushButton *> buttons = page.focusVisionTab()->visionButtons();
        QCOMPARE(buttons.size(), 4);
        for (int i : {2, 0, 3, 1}) {
            QTest::mouseClick(buttons.at(i), Qt::LeftButton);
            QCOMPARE(requested.last().at(0).value<VisionTest>(), static_cast<VisionTest>(i));
        }
        QCOMPARE(requested.count(), 4);
    }
};

QTEST_MAIN(TestFocusVisionTab)
#include "tst_focusvisiontab.moc"
