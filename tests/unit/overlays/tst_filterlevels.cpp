/*
 * Checks how the filter settings become the two overlay opacities and their 8-bit paint alphas,
 * and how those levels reach pixels in three ways: one layered fill colour, per-channel gamma
 * ramps, and ramps stacked on a curve already found. Data-driven slots build FilterInputs rows
 * with inputs(), pass them through FilterLevels::compute, and compare the exact opacities and
 * FilterLevels::paintAlpha of each. The blend tests paint into 1×1 QImages or sample the built
 * ramps, and allow one rounding step per channel. The last slot reads the same inputs from an
 * AppState.
 */
#include "TempStore.h"
#include "overlays/FilterLevels.h"
#include "state/AppState.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <limits>

namespace {

// Flags are in aggregate order, so a brace list such as {true, true, false, false, true} sets wide
// colour, wide brightness and thermal. Trailing members that are left out stay false.
struct Options {
    bool wideColor = false;
    bool wideBrightness = false;
    bool gaming = false;
    bool battery = false;
    bool thermal = false;
};

// Builds the inputs for one row. Protection defaults to on and auto-pause to off, so a row is
// active unless it says otherwise.
FilterInputs inputs(int intensity, int dimming, Options options = {}, bool protection = true, bool autoPaused = false)
{
    FilterInputs in;
    in.protectionEnabled = protection;
    in.autoPaused = autoPaused;
    in.filterIntensity = intensity;
    in.dimmingStrength = dimming;
    in.wideColorRange = options.wideColor;
    in.wideBrightnessRange = options.wideBrightness;
    in.gamingMode = options.gaming;
    in.batteryAware = options.battery;
    in.thermalAware = options.thermal;
    return in;
}

} // namespace

// Registers FilterInputs as a metatype so addColumn and QFETCH can carry it through QTest's data
// table.
Q_DECLARE_METATYPE(FilterInputs)

class TestFilterLevels : public QObject {
    Q_OBJECT

private slots:
    // The opacities and the alpha they paint with, for the settings a user actually meets.
    void mapping_data()
    {
        QTest::addColumn<FilterInputs>("in");
        QTest::addColumn<bool>("active");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("dim");
        QTest::addColumn<int>("tintAlpha");
        QTest::addColumn<int>("dimAlpha");

        // Taken together, the rows imply the mapping. Tint is intensity × 0.0055 and dim is
        // dimming × 0.006. The wide ranges raise the tops to 0.9 and 0.95. Gaming scales tint by
        // 0.72 and dim by 0.45, battery scales dim by 0.9, and thermal caps tint at 0.42 after the
        // other factors.
        QTest::newRow("intensity 50") << inputs(50, 0) << true << 0.275 << 0.0 << 70 << 0;
        // Alphas truncate rather than round: 0.55 × 255 = 140.25 gives 140, and 0.275 × 255 =
        // 70.125 gives 70.
        QTest::newRow("intensity 100") << inputs(100, 0) << true << 0.55 << 0.0 << 140 << 0;
        QTest::newRow("dimming 100") << inputs(0, 100) << true << 0.0 << 0.6 << 0 << 153;
        // 0.9 × 255 = 229.5 gives 229, not 230, which is truncation again.
        QTest::newRow("wide colour range, intensity 100")
            << inputs(100, 100, {true, false}) << true << 0.9 << 0.6 << 229 << 153;
        QTest::newRow("wide brightness range, dimming 100")
            << inputs(100, 100, {false, true}) << true << 0.55 << 0.95 << 140 << 242;
        // 52 × 0.0055 = 0.286 and 34 × 0.006 = 0.204. The alphas 72.93 and 52.02 drop to 72 and
        // 52.
        QTest::newRow("defaults 52/34") << inputs(52, 34) << true << 0.286 << 0.204 << 72 << 52;
        // Still active with both opacities at zero: active follows protection and auto-pause, not
        // whether anything is drawn.
        QTest::newRow("nothing to paint") << inputs(0, 0) << true << 0.0 << 0.0 << 0 << 0;
        // 0.55 × 0.72 = 0.396 and 0.6 × 0.45 = 0.27, painted as 100 and 68 (from 100.98 and
        // 68.85).
        QTest::newRow("gaming") << inputs(100, 100, {false, false, true}) << true << 0.396 << 0.27 << 100 << 68;
        QTest::newRow("battery scales only dim")
            << inputs(100, 100, {false, false, false, true}) << true << 0.55 << 0.54 << 140 << 137;
        // The tint at 0.55 × 255 would be 140; the cap of 0.42 paints as 107.1, truncated to 107.
        QTest::newRow("thermal caps the tint")
            << inputs(100, 100, {false, false, false, false, true}) << true << 0.42 << 0.6 << 107 << 153;
        QTest::newRow("thermal caps the wide range too")
            << inputs(100, 100, {true, true, false, false, true}) << true << 0.42 << 0.95 << 107 << 242;
        QTest::newRow("thermal below the cap changes nothing")
            << inputs(50, 50, {false, false, false, false, true}) << true << 0.275 << 0.3 << 70 << 76;
        // Tint: 0.9 × 0.72 = 0.648, capped to 0.42. Dim: 0.95 × 0.45 × 0.9 = 0.38475, whose alpha
        // 98.11 truncates to 98. A cap applied before the gaming factor would instead give 0.3024.
        QTest::newRow("gaming, battery and thermal together")
            << inputs(100, 100, {true, true, true, true, true}) << true << 0.42 << 0.38475 << 107 << 98;
        // Inactive rows expect both opacities to be zero, even with intensity and dimming at 100.
        QTest::newRow("protection off") << inputs(100, 100, {}, false) << false << 0.0 << 0.0 << 0 << 0;
        QTest::newRow("auto-paused") << inputs(100, 100, {}, true, true) << false << 0.0 << 0.0 << 0 << 0;
        // Intensity 250 is held at 100 (tint 0.55) and dimming −20 at 0.
        QTest::newRow("out-of-range settings stay within the range")
            << inputs(250, -20) << true << 0.55 << 0.0 << 140 << 0;
    }

    void mapping()
    {
        QFETCH(FilterInputs, in);
        QFETCH(bool, active);
        QFETCH(double, tint);
        QFETCH(double, dim);
        QFETCH(int, tintAlpha);
        QFETCH(int, dimAlpha);

        // Opacities are compared within 1e-9, and the message prints 17 digits so a near miss
        // shows its full value. Alphas must match exactly.
        const FilterLevels levels = FilterLevels::compute(in);
        QCOMPARE(levels.active, active);
        QVERIFY2(qAbs(levels.tint - tint) < 1e-9, qPrintable(QString::number(levels.tint, 'g', 17)));
        QVERIFY2(qAbs(levels.dim - dim) < 1e-9, qPrintable(QString::number(levels.dim, 'g', 17)));
        QCOMPARE(FilterLevels::paintAlpha(levels.tint), tintAlpha);
        QCOMPARE(FilterLevels::paintAlpha(levels.dim), dimAlpha);
    }

    void clampOpacity_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("clamped");
        QTest::addColumn<int>("alpha");
        QTest::newRow("inside") << 0.42 << 0.42 << 107;
        QTest::newRow("one") << 1.0 << 1.0 << 255;
        QTest::newRow("above one") << 1.7 << 1.0 << 255;
        QTest::newRow("zero") << 0.0 << 0.0 << 0;
        QTest::newRow("negative") << -0.3 << 0.0 << 0;
        // NaN is expected to clamp to 0 rather than carry on through, and infinities clamp to the
        // nearer bound.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0;
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << 1.0 << 255;
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << 0.0 << 0;
        // 0.999 × 255 = 254.745, which truncates to 254.
        QTest::newRow("alpha truncates") << 0.999 << 0.999 << 254;
    }

    void clampOpacity()
    {
        QFETCH(double, value);
        QFETCH(double, clamped);
        QFETCH(int, alpha);
        QCOMPARE(FilterLevels::clampOpacity(value), clamped);
        // paintAlpha gets the unclamped value, so it has to clamp by itself: 1.7 and +inf still
        // give 255, and −0.3 gives 0.
        QCOMPARE(FilterLevels::paintAlpha(value), alpha);
    }

    // One fill with the layered colour gives the pixels of the dim layer with the tint drawn over it.
    void layeredColorMatchesTwoLayers_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("tintOpacity");
        QTest::addColumn<double>("dimOpacity");
        QTest::newRow("nothing") << QColor(255, 87, 34) << 0.0 << 0.0;
        QTest::newRow("tint only") << QColor(255, 87, 34) << 0.55 << 0.0;
        QTest::newRow("dim only") << QColor(255, 87, 34) << 0.0 << 0.6;
        QTest::newRow("defaults") << QColor(255, 87, 34) << 0.286 << 0.204;
        QTest::newRow("movie, strong") << QColor(255, 193, 7) << 0.9 << 0.95;
        QTest::newRow("relax, thermal cap") << QColor(76, 175, 80) << 0.42 << 0.54;
        QTest::newRow("dim colour") << QColor(0, 0, 0) << 0.3 << 0.3;
        QTest::newRow("opaque tint") << QColor(244, 67, 54) << 1.0 << 0.5;
        QTest::newRow("faint") << QColor(255, 235, 59) << 0.004 << 0.004;
    }

    void layeredColorMatchesTwoLayers()
    {
        QFETCH(QColor, tint);
        QFETCH(double, tintOpacity);
        QFETCH(double, dimOpacity);

        // Reference picture: the black dim layer is painted first, then the tint at its paint
        // alpha over it in the default source-over mode, the way two stacked layers compose.
        QImage layers(1, 1, QImage::Format_ARGB32_Premultiplied);
        layers.fill(Qt::transparent);
        {
            QPainter painter(&layers);
            painter.fillRect(layers.rect(), QColor(0, 0, 0, FilterLevels::paintAlpha(dimOpacity)));
            QColor top = tint;
            top.setAlpha(FilterLevels::paintAlpha(tintOpacity));
            painter.fillRect(layers.rect(), top);
        }
        QImage single(1, 1, QImage::Format_ARGB32_Premultiplied);
        single.fill(Qt::transparent);
        {
            QPainter painter(&single);
            // Source mode stores the fill colour as it is, unblended, so the pixel is layeredColor
            // alone.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(single.rect(), FilterLevels::layeredColor(tint, tintOpacity, dimOpacity));
        }
        const QRgb expected = layers.pixel(0, 0);
        const QRgb actual = single.pixel(0, 0);
        const QString message = QStringLiteral("two layers %1, one fill %2")
                                    .arg(QString::number(expected, 16), QString::number(actual, 16));
        // One unit is allowed per channel, because the two-fill path rounds at each step while the
        // single colour rounds once.
        QVERIFY2(qAbs(qAlpha(actual) - qAlpha(expected)) <= 1, qPrintable(message));
        QVERIFY2(qAbs(qRed(actual) - qRed(expected)) <= 1, qPrintable(message));
        QVERIFY2(qAbs(qGreen(actual) - qGreen(expected)) <= 1, qPrintable(message));
        QVERIFY2(qAbs(qBlue(actual) - qBlue(expected)) <= 1, qPrintable(message));
    }

    // The inputs are read from the settings as they are, with the main window's auto-paused flag beside them.
    // Through the colour ramps a full-screen grey shows as the overlay would show it over that grey: a level x of
    // a channel becomes tint x t + x (1 - t) (1 - d), at the paint alphas.
    void rampsMatchTheOverlayBlend_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("tintOpacity");
        QTest::addColumn<double>("dimOpacity");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing: identity") << QColor(255, 87, 34) << 0.0 << 0.0 << 256;
        QTest::newRow("defaults (52, 34)") << QColor(255, 87, 34) << 0.286 << 0.204 << 256;
        QTest::newRow("tint only, green") << QColor(76, 175, 80) << 0.55 << 0.0 << 256;
        QTest::newRow("dim only") << QColor(255, 193, 7) << 0.0 << 0.6 << 1024;
        QTest::newRow("wide ranges at full") << QColor(244, 67, 54) << 0.9 << 0.95 << 4096;
        QTest::newRow("Dim mode: black tint") << QColor(0, 0, 0) << 0.55 << 0.6 << 256;
        QTest::newRow("tiny ramp") << QColor(255, 87, 34) << 0.5 << 0.3 << 2;
    }

    void rampsMatchTheOverlayBlend()
    {
        QFETCH(QColor, tint);
        QFETCH(double, tintOpacity);
        QFETCH(double, dimOpacity);
        QFETCH(int, size);
        // Each channel gets its own transfer. The three ramps are built at the row's size and
        // sampled below.
        const GammaRamps::Transfer transfer = FilterLevels::rampTransfer(tint, tintOpacity, dimOpacity);
        const QList<QList<quint16>> ramps = {GammaRamps::buildRamp(size, transfer.red),
                                             GammaRamps::buildRamp(size, transfer.green),
                                             GammaRamps::buildRamp(size, transfer.blue)};
        const int channels[3] = {tint.red(), tint.green(), tint.blue()};
        // The expectation uses the paint alphas, not the raw opacities, so each ramp must match
        // what the overlay actually draws: 0.286 becomes 72/255, for example.
        const double t = FilterLevels::paintAlpha(tintOpacity) / 255.0;
        const double d = FilterLevels::paintAlpha(dimOpacity) / 255.0;
        // The greys include both ends and the level one step in from each end.
        for (int grey : {0, 1, 64, 128, 200, 254, 255}) {
            // The ramp entry a framebuffer level lands on.
            const int index = qRound(grey / 255.0 * (size - 1));
            // A one-entry ramp would divide by zero in the formula, so its single entry stands for
            // full level.
            const double level = size == 1 ? 1.0 : static_cast<double>(index) / (size - 1);
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(ramps[c].size(), size);
                // Defaults row, red channel, grey 255: 1 × 72/255 + 1 × (183/255) × (203/255) ≈
                // 0.282 + 0.571 = 0.853.
                const double overlay = channels[c] / 255.0 * t + level * (1 - t) * (1 - d);
                const double shown = ramps[c].at(index) / 65535.0;
                // The allowed error is one 16-bit step, 1/65535, plus a little for floating point.
                QVERIFY2(qAbs(shown - overlay) <= 1.0 / 65535 + 1e-9,
                         qPrintable(QStringLiteral("grey %1 channel %2: ramp %3, overlay %4")
                                        .arg(grey)
                                        .arg(c)
                                        .arg(shown)
                                        .arg(overlay)));
            }
        }
    }

    // The change comes on top of the ramps that were found (a calibration): the found ramp is looked up at the
    // changed level, between its entries where needed; a found ramp of another size is ignored.
    void rampsComposeWithTheFoundOnes()
    {
        const QList<quint16> found = {0, 10000, 40000, 65535}; // a bent, calibrated curve
        const GammaRamps::Channel half{0.5, 0.0};
        // The found ramp has four entries, the same as the requested size, so it is used.
        const QList<quint16> ramp = GammaRamps::buildRamp(4, half, found);
        // Levels 0, 1/3, 2/3, 1 become 0, 1/6, 1/3, 1/2: positions 0, 0.5, 1, 1.5 in the found ramp.
        QCOMPARE(ramp, (QList<quint16>{0, 5000, 10000, 25000}));
        const GammaRamps::Channel lifted{0.0, 1.0}; // everything to full
        // Every changed level is 1, which lands on the last found entry, 65535.
        QCOMPARE(GammaRamps::buildRamp(4, lifted, found), (QList<quint16>{65535, 65535, 65535, 65535}));
        // Size 3 differs from the found ramp's 4 entries, so the found ramp is ignored. Levels 0,
        // 0.5 and 1 become 0, 0.25 and 0.5, that is 0, 16383.75 and 32767.5, rounded to 16384 and
        // 32768.
        QCOMPARE(GammaRamps::buildRamp(3, half, found), (QList<quint16>{0, 16384, 32768}));
        // Asking for zero entries gives an empty ramp.
        QVERIFY(GammaRamps::buildRamp(0, half).isEmpty());
    }

    void inputsFromState()
    {
        // Declared before state, so it is destroyed after state.
        TempStore store;
        AppState state;
        state.setProtectionEnabled(true);
        state.setFilterIntensity(80);
        state.setDimmingStrength(10);
        state.setWideColorRangeEnabled(true);
        state.setBatteryAwareEnabled(true);
        state.setThermalAwareEnabled(true);

        // The second argument is the auto-paused flag, copied as given rather than read from
        // state.
        const FilterInputs in = FilterInputs::fromState(state, true);
        QVERIFY(in.protectionEnabled);
        QVERIFY(in.autoPaused);
        QCOMPARE(in.filterIntensity, 80);
        QCOMPARE(in.dimmingStrength, 10);
        QVERIFY(in.wideColorRange);
        // Wide brightness and gaming were not set above, so the defaults are expected to be off.
        QVERIFY(!in.wideBrightnessRange);
        QVERIFY(!in.gamingMode);
        QVERIFY(in.batteryAware);
        QVERIFY(in.thermalAware);
        // The flag follows the argument alone: the same state with false gives false.
        QVERIFY(!FilterInputs::fromState(state, false).autoPaused);
    }
};

// The tests only paint into QImage, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(TestFilterLevels)
#include "tst_filterlevels.moc"
