/*
 * Qt Test checks for the app theme and the small UI builders. The global style sheet must have
 * every placeholder filled in, carry its colours and have a rule for each object-name selector.
 * applyAppStyle must install the matching palette, sheet and font. GlassCard must repaint only
 * when its strong flag changes, and the search-highlight property must leave no trace once
 * removed. The help dialog and section header builders are checked too. Several slots call
 * applyAppStyle on qApp, so later slots run under the palette and sheet it sets.
 */
#include "ui/widgets/AppTheme.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Count of QEvent::Paint events seen since the filter was installed; tests read it after
    // pumping the event loop.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false lets the event reach the widget, so counting never stops the widget from
        // painting.
        return false;
    }
};

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void styleSheetIsFullySubstituted()
    {
        const QString sheet = AppTheme::globalStyleSheet();
        // No "%N" marker may be left, so every argument substitution into the sheet template was
        // consumed.
        QVERIFY(!sheet.contains(QRegularExpression(QStringLiteral("%\\d"))));
        QVERIFY(!sheet.contains(QLatin1Char('%')));
        // Each colour must appear spelled exactly like this, in lower-case hex.
        for (const char *colour : {"#ffffff", "#0d1017", "#8038b5", "#d6cfe6"}) {
            QVERIFY2(sheet.contains(QLatin1String(colour)), colour);
        }
    }

    void styleNamesAreAllPresent_data()
    {
        QTest::addColumn<QString>("selector");
        for (const char *name : {"#WindowRoot",
                                 "#Sidebar",
                                 "#ContentSurface",
                                 "#TopSearch",
                                 "#AssistantChip",
                                 "QLabel#BrandTitle",
                                 "QLabel#BrandSubtitle",
                                 "QLabel#PageTitle",
                                 "QLabel#PageSubtitle",
                                 "QPushButton#NavButton",
                                 "QLabel#SectionTitle",
                                 "QLabel#SmallTitle",
                                 "QLabel#MutedText",
                                 "QLabel#MetricValue",
                                 "QLabel#MetricCaption",
                                 "QPushButton#PrimaryAction",
                                 "QPushButton#SecondaryAction",
                                 "QPushButton#DangerAction",
                                 "QPushButton#PaletteChip",
                                 "QPushButton#InfoIcon",
                                 "QLineEdit#FieldInput",
                                 "QListWidget#SearchPopup",
                                 "QFrame#line",
                                 "QDialog#DialogRoot"}) {
            // The row is named after the selector, so a failure names the missing rule.
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void styleNamesAreAllPresent()
    {
        QFETCH(QString, selector);
        // The selector must be followed directly by " {". A selector that only appears inside a
        // comma list, such as "A, B {", fails for A.
        QVERIFY(AppTheme::globalStyleSheet().contains(selector + QLatin1String(" {")));
    }

    void applyAppStyleSetsPaletteAndSheet()
    {
        // Changes application-wide state that later slots in this run inherit.
        AppTheme::applyAppStyle(*qApp);
        const QPalette palette = QApplication::palette();
        QCOMPARE(palette.color(QPalette::Window), AppTheme::kBackgroundDark);
        QCOMPARE(palette.color(QPalette::Highlight), AppTheme::kPrimaryLight);
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::PlaceholderText), AppTheme::kTextSecondary);
        QCOMPARE(qApp->styleSheet(), AppTheme::globalStyleSheet());
        QVERIFY(QApplication::font().styleStrategy() & QFont::PreferAntialias);
    }

    void setStrongRepaintsOnlyOnChange()
    {
        GlassCard card;
        card.resize(200, 120);
        card.show();
        // Waiting for exposure and flushing events before installing the counter keeps the
        // first-show paints out of the count.
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCoreApplication::processEvents();
        PaintCounter counter;
        card.installEventFilter(&counter);

        card.setStrong(true);
        QCoreApplication::processEvents();
        // QTRY_COMPARE polls until its timeout, so the first change must produce exactly one paint
        // and no more.
        QTRY_COMPARE(counter.paints, 1);
        card.setStrong(true);
        QCoreApplication::processEvents();
        // Setting the same value again must not schedule a paint: after a 20 ms wait the count is
        // still 1.
        QTest::qWait(20);
        QCOMPARE(counter.paints, 1);
        QVERIFY(card.strong());
    }

    void strongCardIsBrighter()
    {
        GlassCard plain;
        GlassCard strong;
        strong.setStrong(true);
        plain.resize(120, 120);
        strong.resize(120, 120);
        // Neither card is shown; grab renders each one offscreen at its resized size.
        const QImage a = plain.grab().toImage();
        const QImage b = strong.grab().toImage();
        // The top-left of the fill starts from the primary colour lightened more on a strong card.
        const QColor pa = a.pixelColor(12, 30);
        const QColor pb = b.pixelColor(12, 30);
        // A non-zero alpha proves the sample point lies inside the painted fill.
        QVERIFY(pa.alpha() > 0);
        QVERIFY(pb.lightness() > pa.lightness());
        // Outside the rounded outline nothing is painted.
        QCOMPARE(a.pixelColor(0, 0).alpha(), 0);
    }

    // A card found by the search draws a bright ring while it carries the property, and is painted again when it
    // gets or loses it; once the property is removed the card looks exactly as before.
    void searchHighlightLeavesNoTrace()
    {
        AppTheme::applyAppStyle(*qApp);
        GlassCard card;
        card.resize(240, 140);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCoreApplication::processEvents();
        PaintCounter counter;
        card.installEventFilter(&counter);
        // Baseline taken after the style is applied and the card is exposed; the final check
        // compares against it pixel for pixel.
        const QImage before = card.grab().toImage();

        card.setProperty(AppTheme::kSearchHighlightProperty, true);
        // The card has to repaint by itself when the property is set; nothing else triggers an
        // update here.
        QTRY_VERIFY(counter.paints >= 1);
        const QImage lit = card.grab().toImage();
        // 137 is 3 px above the bottom of the 140 px tall card, halfway along its 240 px width.
        const QPoint edge(120, 137); // on the ring, along the bottom edge, where the plain outline is dark
        // The ring must raise lightness by more than 60; the failure message prints both colours.
        QVERIFY2(lit.pixelColor(edge).lightness() > before.pixelColor(edge).lightness() + 60,
                 qPrintable(before.pixelColor(edge).name() + QLatin1Char(' ') + lit.pixelColor(edge).name()));

        const int paints = counter.paints;
        // Setting an invalid QVariant removes the dynamic property entirely, which the next check
        // confirms.
        card.setProperty(AppTheme::kSearchHighlightProperty, QVariant());
        QTRY_VERIFY(counter.paints > paints);
        QVERIFY(!card.dynamicPropertyNames().contains(AppTheme::kSearchHighlightProperty));
        QCOMPARE(card.grab().toImage(), before);
    }

    // Outside a card the style sheet tints a found label or button, and nothing stays once the property is removed.
    void searchHighlightOfALabel()
    {
        AppTheme::applyAppStyle(*qApp);
        QLabel *label = makeLabel(QStringLiteral("Snooze limit"), QStringLiteral("MutedText"));
        // The unique_ptr deletes the label when the test ends.
        std::unique_ptr<QLabel> owner(label);
        label->resize(160, 30);
        const QImage before = label->grab().toImage();
        // Style sheet property selectors are not re-matched on setProperty alone; unpolish then
        // polish forces the sheet to be applied again.
        auto repolish = [label] {
            label->style()->unpolish(label);
            label->style()->polish(label);
        };
        label->setProperty(AppTheme::kSearchHighlightProperty, true);
        repolish();
        QVERIFY(label->grab().toImage() != before);
        label->setProperty(AppTheme::kSearchHighlightProperty, QVariant());
        repolish();
        QCOMPARE(label->grab().toImage(), before);
    }

    void helpDialogLists_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no lines") << QStringList();
        QTest::newRow("two lines") << QStringList{QStringLiteral("First"), QStringLiteral("Second")};
    }
    void helpDialogLists()
    {
        QFETCH(QStringList, lines);
        QWidget parent;
        QStringList texts;
        QString title;
        // Stays -1 if the timer callback never ran.
        int spacers = -1;
        // The zero-delay timer fires inside the modal loop that showFeatureHelp opens. It reads
        // the dialog and then rejects it, so that showFeatureHelp returns.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                texts << label->text();
            }
            spacers = 0;
            for (int i = 0; i < dialog->layout()->count(); ++i) {
                // Only direct items of the dialog's top-level layout are counted.
                spacers += dialog->layout()->itemAt(i)->spacerItem() ? 1 : 0;
            }
            dialog->reject();
        });
        showFeatureHelp(&parent, QStringLiteral("Hotkeys"), QStringLiteral("Summary text"), lines);
        QCOMPARE(title, QStringLiteral("Hotkeys - how it works"));
        // For "two lines" the labels are expected in this order: the title, "Summary text", "•
        // First", "•  Second", with one spacer. With no lines there is no spacer at all.
        QStringList expected{QStringLiteral("Hotkeys - how it works"), QStringLiteral("Summary text")};
        for (const QString &line : lines) {
            expected << QStringLiteral("•  %1").arg(line);
        }
        QCOMPARE(texts, expected);
        QCOMPARE(spacers, lines.isEmpty() ? 0 : 1);
    }

    void sectionHeaderHasTitleAndInfoButton()
    {
        QWidget parent;
        // The final argument is left empty.
        QWidget *header = makeSectionHeader(&parent, QStringLiteral("Display"), QStringLiteral("How it applies"), {});
        auto *title = header->findChild<QLabel *>(QStringLiteral("SectionTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Display"));
        QVERIFY(!title->wordWrap());
        auto *info = header->findChild<QPushButton *>(QStringLiteral("InfoIcon"));
        QVERIFY(info);
        QCOMPARE(info->text(), QStringLiteral("i"));
        // The info button is fixed at 22 x 22 px.
        QCOMPARE(info->size(), QSize(22, 22));
        QCOMPARE(info->toolTip(), QStringLiteral("How it applies"));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
