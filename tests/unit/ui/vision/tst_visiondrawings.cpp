/*
 * Qt Test checks for the vision-test drawings: TumblingE geometry and direction, IshiharaPlate dot
 * generation, the VisionPreview Amsler and astigmatism charts, and the dialogs made by
 * createVisionTestDialog. Each widget is rendered into a transparent ARGB image at 300 x 300. The
 * test then probes pixels whose positions are derived from the expected geometry. isDark and
 * isWhite accept only fully opaque pixels, so a pixel with alpha 0 means nothing was painted
 * there.
 */
#include "ui/vision/IshiharaPlate.h"
#include "ui/vision/TumblingE.h"
#include "ui/vision/VisionChartDialog.h"
#include "ui/vision/VisionPreview.h"
#include "ui/vision/VisionTest.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The image starts fully transparent, so any pixel the widget does not paint keeps alpha 0.
QImage render(QWidget &widget, const QSize &size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isDark(QRgb pixel)
{
    // Opaque and with gray below 80. Part-covered anti-aliased edge pixels with lighter gray are
    // excluded.
    return qAlpha(pixel) == 255 && qGray(pixel) < 80;
}

bool isWhite(QRgb pixel)
{
    // Opaque and near white, with every channel above 245.
    return qAlpha(pixel) == 255 && qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

// The bounding box of the dark pixels.
QRect darkBounds(const QImage &image)
{
    // Starts as a null rect; uniting a null rect with another yields the other, so the first dark
    // pixel seeds the bounds. An image with no dark pixels returns a null rect.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool sameDots(const QList<IshiharaPlate::Dot> &a, const QList<IshiharaPlate::Dot> &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        // Exact comparison with no tolerance, because a rebuild of the same plate must reproduce
        // identical values.
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].radius != b[i].radius || a[i].color != b[i].color) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestVisionDrawings : public QObject {
    Q_OBJECT

private slots:
    // On a 300 x 300 widget the letter at scale 0.25 is 280 x 0.62 x 0.25 = 43.4 px tall and as wide.
    void letterSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.25") << 0.25 << 43.4;
        // 280 x 0.62 x 0.6 = 104.16, and at scale 1.0 it is 173.6.
        QTest::newRow("0.6") << 0.6 << 104.16;
        QTest::newRow("1.0") << 1.0 << 173.6;
    }

    void letterSize()
    {
        QFETCH(double, scale);
        QFETCH(double, expected);
        // The static formula must match to within 1e-9 before the rendered size is checked.
        QVERIFY(qAbs(TumblingE::letterHeight(QSizeF(300, 300), scale) - expected) < 1e-9);
        TumblingE letter;
        letter.setScale(scale);
        const QRect bounds = darkBounds(render(letter, QSize(300, 300)));
        // Anti-aliased edges darken at most one extra pixel row or column on each side.
        QVERIFY2(qAbs(bounds.height() - expected) <= 1.5, qPrintable(QString::number(bounds.height())));
        QVERIFY2(qAbs(bounds.width() - expected) <= 1.5, qPrintable(QString::number(bounds.width())));
        // The letter must be centred within 1 px of the 300 x 300 widget's centre.
        QVERIFY(qAbs(bounds.center().x() - 150) <= 1 && qAbs(bounds.center().y() - 150) <= 1);
    }

    void letterBars()
    {
        // For height 50 centred on the origin, the spine is the left bar, 10 wide. The three
        // 10-thick arms lie at y = -25, -5 and 15, so each bar is a fifth of the height.
        const QList<QRectF> bars = TumblingE::letterBars(50);
        QCOMPARE(bars, QList<QRectF>({QRectF(-25, -25, 10, 50), QRectF(-25, -25, 50, 10), QRectF(-25, -5, 50, 10),
                                      QRectF(-25, 15, 50, 10)}));
    }

    // The spine sits opposite the opening; the gaps between the bars face the way the letter opens. Offsets are
    // in letter heights from the centre.
    void letterDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("spine");
        QTest::addColumn<QPointF>("gap");
        // Scaled to height 50, the spine centre at x = -20 is -0.4, and the gap at y = -10 sits
        // between the top arm (-25..-15) and the middle arm (-5..5), giving -0.2.
        QTest::newRow("0 opens right") << 0 << QPointF(-0.4, 0) << QPointF(0.2, -0.2);
        QTest::newRow("1 opens down") << 1 << QPointF(0, -0.4) << QPointF(0.2, 0.2);
        QTest::newRow("2 opens left") << 2 << QPointF(0.4, 0) << QPointF(-0.2, 0.2);
        QTest::newRow("3 opens up") << 3 << QPointF(0, 0.4) << QPointF(-0.2, -0.2);
    }

    void letterDirection()
    {
        QFETCH(int, direction);
        QFETCH(QPointF, spine);
        QFETCH(QPointF, gap);
        TumblingE letter;
        letter.setDirection(direction);
        const QImage image = render(letter, QSize(300, 300));
        // 173.6 px for a 300 x 300 widget at scale 1.0. For direction 0 the spine probe lands at
        // (150 - 69.44, 150), which rounds to (81, 150).
        const qreal a = TumblingE::letterHeight(QSizeF(300, 300), 1.0);
        const QPointF centre(150, 150);
        QVERIFY(isDark(image.pixel((centre + spine * a).toPoint())));
        QVERIFY(isWhite(image.pixel((centre + gap * a).toPoint())));
        // Outside the card stays untouched.
        QCOMPARE(qAlpha(image.pixel(3, 3)), 0);
    }

    // The same number always gives the same plate; another number gives another.
    void plateDeterminism()
    {
        IshiharaPlate first;
        first.setNumber(8);
        // The dots are only regenerated by rebuild, so it must follow setNumber.
        first.rebuild();
        IshiharaPlate second;
        second.setNumber(3);
        second.rebuild();
        QVERIFY(!sameDots(first.dots(), second.dots()));
        second.setNumber(8);
        second.rebuild();
        QVERIFY(sameDots(first.dots(), second.dots()));
        const QList<IshiharaPlate::Dot> before = first.dots();
        // Rebuilding with the number unchanged must reproduce the same dots.
        first.rebuild();
        QVERIFY(sameDots(before, first.dots()));
        // Identical dot lists must also render to identical images.
        QCOMPARE(render(first, QSize(300, 300)), render(second, QSize(300, 300)));
    }

    // Dots lie on a jittered grid inside the disc; those inside the digit take the digit palette, the others the
    // background palette; each plate's digit is large and made of enough dots to read.
    void plateDots_data()
    {
        QTest::addColumn<int>("number");
        for (int number : {2, 3, 5, 6, 8, 9}) {
            QTest::newRow(qPrintable(QString::number(number))) << number;
        }
    }

    void plateDots()
    {
        QFETCH(int, number);
        IshiharaPlate plate;
        plate.setNumber(number);
        plate.rebuild();
        const QRectF digit = plate.digitShape().boundingRect();
        // The digit is centred on the origin and scaled to fit a 1.6 x 1.15 box in plate units.
        // The next check requires it to touch at least one of those limits.
        QVERIFY(qAbs(digit.center().x()) < 1e-6 && qAbs(digit.center().y()) < 1e-6);
        QVERIFY(digit.width() <= 1.6 + 1e-9 && digit.height() <= 1.15 + 1e-9);
        QVERIFY(qAbs(digit.width() - 1.6) < 1e-9 || qAbs(digit.height() - 1.15) < 1e-9);

        int digitDots = 0;
        for (const IshiharaPlate::Dot &dot : plate.dots()) {
            // Dot centres use unit-disc coordinates; the bound keeps each centre within about
            // 0.985 of the middle.
            QVERIFY(dot.x * dot.x + dot.y * dot.y <= 0.97);
            QVERIFY(dot.radius >= 0.05 && dot.radius < 0.068);
            const bool inside = plate.digitShape().contains(QPointF(dot.x, dot.y));
            QVERIFY(inside ? IshiharaPlate::digitPalette().contains(dot.color)
                           : IshiharaPlate::backgroundPalette().contains(dot.color));
            digitDots += inside ? 1 : 0;
        }
        // 21 x 21 grid points, of which those in the disc (about 300) are kept.
        QVERIFY(plate.dots().size() > 250 && plate.dots().size() < 330);
        QVERIFY2(digitDots >= 30, qPrintable(QString::number(digitDots)));
        // The digit holds fewer than half the dots, so the background dominates.
        QVERIFY(digitDots < plate.dots().size() / 2);
    }

    // A plate is drawn as a card with its dots scaled to the card: at nearly every dot's centre the dot's own
    // colour shows (a later dot may cover an earlier one's centre), and the card shows between the dots.
    void platePainting()
    {
        IshiharaPlate plate;
        plate.setNumber(2);
        plate.rebuild();
        const QImage image = render(plate, QSize(300, 300));
        // (20, 20) lies inside the card but outside the dot disc, so only the card colour shows
        // there.
        QCOMPARE(QColor(image.pixel(20, 20)), IshiharaPlate::cardColor());
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        // r = 142 - 6 = 136 px, so a dot at (0.5, 0) is checked at pixel (218, 150).
        const qreal r = 284 / 2.0 - 6;
        int ownColour = 0;
        int digitShown = 0;
        for (const IshiharaPlate::Dot &dot : plate.dots()) {
            const QPoint centre = (QPointF(150, 150) + QPointF(dot.x, dot.y) * r).toPoint();
            const QColor seen(image.pixel(centre));
            ownColour += seen == dot.color ? 1 : 0;
            digitShown += IshiharaPlate::digitPalette().contains(seen) ? 1 : 0;
        }
        // At least 90 %: with 300 dots, 270 centres must show their own colour.
        QVERIFY2(ownColour >= plate.dots().size() * 9 / 10, qPrintable(QString::number(ownColour)));
        QVERIFY(digitShown >= 30);
    }

    // Amsler grid: 15 lines each way over the card, a heavier centre cross and a centre dot. Astigmatism: 18
    // lines through the centre, 10 degrees apart.
    void charts()
    {
        VisionPreview amsler(VisionPreview::AmslerGrid);
        QImage image = render(amsler, QSize(300, 300));
        QCOMPARE(qAlpha(image.pixel(5, 5)), 0);
        QVERIFY(isWhite(image.pixel(30, 20)));
        // g = 246 px across 15 lines, which bound 14 cells of about 17.57 px each.
        const qreal g = 272 - 26;
        const qreal cell = g / 14;
        QVERIFY(isDark(image.pixel(150, 150)));                                            // centre dot
        // (150, 106) lies on the vertical centre line, 2.5 cells above the centre and between two
        // horizontal lines.
        QVERIFY(qGray(image.pixel(150, qRound(150 - 2.5 * cell))) < 200);                  // centre line
        QVERIFY(isWhite(image.pixel(qRound(150 + 0.5 * cell), qRound(150 - 2.5 * cell)))); // inside a cell
        // The outer vertical line lies at x = 150 - 123 = 27. The next probe, 5 px further left,
        // is still white card.
        QVERIFY(qGray(image.pixel(qRound(150 - g / 2), 100)) < 230);                       // outer line
        QVERIFY(isWhite(image.pixel(qRound(150 - g / 2) - 5, 100)));                       // beyond the grid

        VisionPreview fan(VisionPreview::Astigmatism);
        image = render(fan, QSize(300, 300));
        // r = 108.8 px. Each probe lies at 0.8r = 87.04 px from the centre: on a ray at each
        // multiple of 10°, and halfway between rays at +5°.
        const qreal r = 272 / 2.5;
        QVERIFY(isDark(image.pixel(150, 150)));
        for (int degrees = 0; degrees < 360; degrees += 10) {
            const qreal angle = qDegreesToRadians(static_cast<qreal>(degrees));
            const QPoint onLine = (QPointF(150, 150) + QPointF(qCos(angle), qSin(angle)) * r * 0.8).toPoint();
            QVERIFY2(qGray(image.pixel(onLine)) < 200, qPrintable(QString::number(degrees)));
            const qreal between = qDegreesToRadians(degrees + 5.0);
            const QPoint off = (QPointF(150, 150) + QPointF(qCos(between), qSin(between)) * r * 0.8).toPoint();
            QVERIFY(isWhite(image.pixel(off)));
        }
        // Nothing beyond the lines' reach.
        QVERIFY(isWhite(image.pixel(qRound(150 + r + 6), 150)));
    }

    void chartDialogs_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<int>("chart");
        QTest::newRow("Amsler") << 0 << QStringLiteral("Amsler Grid")
                                << QStringLiteral("Cover one eye and focus on the center dot. If lines seem wavy, "
                                                  "blurry, or missing, consult an eye doctor.")
                                << int(VisionPreview::AmslerGrid);
        QTest::newRow("astigmatism") << 1 << QStringLiteral("Astigmatism Test")
                                     << QStringLiteral("Cover one eye and focus on the center. If some lines appear "
                                                       "darker or blurrier, follow up with an eye doctor.")
                                     << int(VisionPreview::Astigmatism);
    }

    void chartDialogs()
    {
        QFETCH(int, test);
        QFETCH(QString, title);
        QFETCH(QString, instruction);
        QFETCH(int, chart);
        // The test index is cast to VisionTest; per the data rows, 0 and 1 give the two chart
        // dialogs.
        std::unique_ptr<QDialog> dialog = createVisionTestDialog(static_cast<VisionTest>(test), nullptr);
        auto *charts = qobject_cast<VisionChartDialog *>(dialog.get());
        QVERIFY(charts);
        QCOMPARE(dialog->windowTitle(), title);
        QVERIFY(dialog->isModal());
        // The dialog has a fixed size of 440 x 520.
        QCOMPARE(dialog->size(), QSize(440, 520));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("SectionTitle"))->text(), title);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("MutedText"))->text(), instruction);
        QCOMPARE(int(charts->preview()->chart()), chart);
        QVERIFY(charts->preview()->minimumWidth() >= 280 && charts->preview()->minimumHeight() >= 280);
        QCOMPARE(charts->closeButton()->text(), QStringLiteral("Close"));
        QCOMPARE(charts->closeButton()->objectName(), QStringLiteral("PrimaryAction"));
        QSignalSpy accepted(dialog.get(), &QDialog::accepted);
        // Clicking Close must emit accepted exactly once.
        QTest::mouseClick(charts->closeButton(), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
    }

    void dialogForEachTest()
    {
        QCOMPARE(createVisionTestDialog(VisionTest::VisualAcuity, nullptr)->windowTitle(),
                 QStringLiteral("Visual Acuity Test"));
        QCOMPARE(createVisionTestDialog(VisionTest::ColorVision, nullptr)->windowTitle(),
                 QStringLiteral("Color Vision Test"));
        // An out-of-range test value yields an empty pointer rather than a dialog.
        QVERIFY(!createVisionTestDialog(static_cast<VisionTest>(4), nullptr));
    }
};

QTEST_MAIN(TestVisionDrawings)
#include "tst_visiondrawings.moc"
