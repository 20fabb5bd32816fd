/*
 * Checks the Focus & Vision tab of the Protect page: where its eye-testing card sits in the grid
 * and what it shows, that each focus-overlay control writes its AppState setting, and that the
 * vision-test buttons reach the page's signal. Each test builds a TempStore first, then an
 * AppState, then the widget under test. Declaration order makes the store outlive the state and
 * the tab. The colour dialog is swapped for a lambda through setColorChooser, so no real dialog
 * opens.
 */
#include "TempStore.h"
#include "WidgetLookup.h"
#include "app/pages/ProtectPage.h"
#include "app/pages/protect/FocusVisionTab.h"
#include "state/AppState.h"
#include "ui/widgets/GlassCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

class TestFocusVisionTab : public QObject {
    Q_OBJECT

private slots:
    // The "Eye Testing" card sits at row 0, column 1 of the tab's grid: header with help, a note and four
    // buttons.
    void eyeTestingCard()
    {
        TempStore store;
        AppState state;
        FocusVisionTab tab(state);
        // The tab's top-level layout must be a QGridLayout: two equally stretched columns with 18
        // px between them.
        auto *grid = qobject_cast<QGridLayout *>(tab.layout());
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), 18);
        QCOMPARE(grid->columnStretch(0), 1);
        QCOMPARE(grid->columnStretch(1), 1);
        GlassCard *card = nullptr;
        // Cards carry no object name of their own, so each GlassCard is matched by the text of its
        // SectionTitle label; the last match wins.
        for (GlassCard *candidate : tab.findChildren<GlassCard *>()) {
            if (candidate->findChild<QLabel *>(QStringLiteral("SectionTitle"))->text() ==
                QLatin1String("Eye Testing")) {
                card = candidate;
            }
        }
        QVERIFY(card);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // getItemPosition reads the card's cell back from the grid, so the test checks placement
        // and not just ownership.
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
        // visionButtons() gives the four buttons in order, and each must live inside the Eye
        // Testing card.
        for (QPushButton *button : tab.visionButtons()) {
            QVERIFY(card->isAncestorOf(button));
            QCOMPARE(button->objectName(), QStringLiteral("SecondaryAction"));
            texts.append(button->text());
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Open Amsler Grid"), QStringLiteral("Open Astigmatism Test"),
                              QStringLiteral("Open Visual Acuity Test"), QStringLiteral("Open Color Vision Test")}));
    }

    // The "Focus Read / Blur" card at row 0, column 0: every control writes its setting and follows it.
    void focusCard()
    {
        TempStore store;
        AppState state;
        FocusVisionTab tab(state);
        auto *enabled = findWithText<QCheckBox>(&tab, QStringLiteral("Enable focus overlay"));
        QVERIFY(enabled);
        enabled->click();
        QVERIFY(state.focusEnabled());

        // An empty name with recursive search returns the first QComboBox under the tab; the test
        // relies on it being the mode selector.
        auto *mode = tab.findChild<QComboBox *>(QString(), Qt::FindChildrenRecursively);
        QVERIFY(mode);
        QCOMPARE(mode->itemText(0), QStringLiteral("Focus Read"));
        QCOMPARE(mode->itemText(1), QStringLiteral("Focus Blur"));
        mode->setCurrentIndex(1);
        emit mode->activated(1); // as a choice from the list
        QCOMPARE(state.focusMode(), QStringLiteral("blur"));

        // Like the combo box, the first QSpinBox and the first QSlider found are taken to be the
        // height and strength controls.
        auto *height = tab.findChild<QSpinBox *>();
        QVERIFY(height);
        QCOMPARE(height->minimum(), 50);
        QCOMPARE(height->maximum(), 2000);
        QCOMPARE(height->suffix(), QStringLiteral(" px"));
        height->setValue(420);
        QCOMPARE(state.focusHeightPixels(), 420);

        auto *strength = tab.findChild<QSlider *>();
        QVERIFY(strength);
        QCOMPARE(strength->maximum(), 100);
        strength->setValue(70);
        QCOMPARE(state.focusTransparencyPercent(), 70);

        // The colour dialog: a valid choice is stored, a cancel changes nothing.
        QStringList titles;
        QColor answer(10, 20, 30);
        // The injected chooser logs each dialog title and returns whatever answer holds at call
        // time, so changing answer later changes the next click's result.
        tab.setColorChooser([&](const QString &title, const QColor &) {
            titles.append(title);
            return answer;
        });
        tab.dimColorButton()->click();
        QCOMPARE(state.focusColor(), QColor(10, 20, 30));
        // The button icon is rendered at 16 px and its centre pixel (8, 8) is sampled, which shows
        // the swatch follows the stored colour.
        QCOMPARE(tab.dimColorButton()->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(10, 20, 30));
        // A default QColor is invalid, which the tab treats like a cancelled dialog: the stored
        // colour stays (10, 20, 30).
        answer = QColor();
        tab.dimColorButton()->click();
        QCOMPARE(state.focusColor(), QColor(10, 20, 30));
        // Both clicks opened the chooser with the same title, including the cancelled one.
        QCOMPARE(titles, QStringList(2, QStringLiteral("Focus dim colour")));

        // Reset writes the defaults to AppState at once: read mode, 300 px, 50 percent, black.
        tab.resetButton()->click();
        QCOMPARE(state.focusMode(), QStringLiteral("read"));
        QCOMPARE(state.focusHeightPixels(), 300);
        QCOMPARE(state.focusTransparencyPercent(), 50);
        QCOMPARE(state.focusColor(), QColor(0, 0, 0));
        // Widgets only show the new values after refresh(), so refresh is called before the height
        // and mode controls are checked.
        tab.refresh();
        QCOMPARE(height->value(), 300);
        QCOMPARE(mode->currentIndex(), 0);
        QVERIFY(enabled->isChecked()); // the reset leaves the overlay on
    }

    // The buttons open tests 0 to 3, through the Protect page to whoever listens to it.
    void buttonsReachThePage()
    {
        TempStore store;
        AppState state;
        ProtectPage page(state);
        // Each Protect tab is wrapped in a QScrollArea, and the one at FocusVisionTabIndex wraps
        // this tab.
        QCOMPARE(qobject_cast<QScrollArea *>(page.tabs()->widget(ProtectPage::FocusVisionTabIndex))->widget(),
                 page.focusVisionTab());
        QSignalSpy requested(&page, &ProtectPage::visionTestRequested);
        const QList<QPushButton *> buttons = page.focusVisionTab()->visionButtons();
        QCOMPARE(buttons.size(), 4);
        // Clicks go out of order (2, 0, 3, 1) so that every signal must carry its own button's
        // index cast to VisionTest, not just a running count.
        for (int i : {2, 0, 3, 1}) {
            QTest::mouseClick(buttons.at(i), Qt::LeftButton);
            QCOMPARE(requested.last().at(0).value<VisionTest>(), static_cast<VisionTest>(i));
        }
        QCOMPARE(requested.count(), 4);
    }
};

QTEST_MAIN(TestFocusVisionTab)
#include "tst_focusvisiontab.moc"
