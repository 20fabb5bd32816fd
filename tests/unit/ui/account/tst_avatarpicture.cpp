/*
 * Checks the two AvatarPicture helpers and the free function makeAvatarPlaceholder with Qt Test.
 * The initials rows pass each name and e-mail through placeholderName before initials, so they
 * test the choice of source text and the letter extraction together. The placeholder picture is
 * checked pixel by pixel, then compared with the pictures drawn for other names. The circular cut
 * is checked with a two-coloured wide image, so the colour at a point shows which part of the
 * source was kept.
 */
#include "ui/account/AvatarPicture.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// The profile button's own pictures: the initials of the placeholder and the circular cut of a downloaded picture.
class TestAvatarPicture : public QObject {
    Q_OBJECT

    static bool near(QColor actual, QColor expected, int tolerance = 6)
    {
        // Each RGB channel may differ by up to the tolerance, because anti-aliased edges and
        // resampling shift colours slightly; alpha must match exactly. Example: (95, 55, 125)
        // against (91, 55, 125) differs by 4 in red and passes with the default 6.
        return qAbs(actual.red() - expected.red()) <= tolerance &&
               qAbs(actual.green() - expected.green()) <= tolerance &&
               qAbs(actual.blue() - expected.blue()) <= tolerance && actual.alpha() == expected.alpha();
    }

private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        // With three words the initials are the first letters of the first and last word. The
        // e-mail given here is not used, so a non-empty name wins over the e-mail.
        QTest::newRow("three words: first and last") << "alpha beta gamma"
                                                     << "a@example.com"
                                                     << "AG";
        QTest::newRow("two words") << "Ada Lovelace"
                                   << ""
                                   << "AL";
        QTest::newRow("several blanks between words") << "ada    lovelace"
                                                      << ""
                                                      << "AL";
        // A single word, once the surrounding blanks are trimmed, gives its first two letters in
        // upper case.
        QTest::newRow("one word with blanks around") << "  solo  "
                                                     << ""
                                                     << "SO";
        QTest::newRow("one letter") << "x"
                                    << ""
                                    << "X";
        QTest::newRow("accented letters") << "émile zola"
                                          << ""
                                          << "ÉZ";
        // The emoji is one code point but two UTF-16 units. The expected "😀S" shows that the first
        // initial is taken as a whole code point, not as half of a surrogate pair.
        QTest::newRow("a character outside the basic plane stays whole")
            << QString::fromUtf8("\xF0\x9F\x98\x80smile") << "" << QString::fromUtf8("\xF0\x9F\x98\x80S");
        // With an empty name, the local part of the e-mail supplies the letters: "grace" gives
        // "GR".
        QTest::newRow("no name: the e-mail before the at sign") << ""
                                                                << "grace@example.com"
                                                                << "GR";
        QTest::newRow("no name, e-mail without at sign") << ""
                                                         << "hopper"
                                                         << "HO";
        QTest::newRow("neither name nor e-mail") << ""
                                                 << ""
                                                 << "?";
        // An empty name and an empty part before the at sign leave no letters, so the result falls
        // back to "?", as it does with no input at all.
        QTest::newRow("blank name, blank e-mail part") << ""
                                                       << "@example.com"
                                                       << "?";
    }
    void initials()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, email);
        QFETCH(QString, expected);
        // placeholderName picks the text (the name, or else the e-mail part), and initials turns
        // that text into the letters compared here.
        QCOMPARE(AvatarPicture::initials(AvatarPicture::placeholderName(displayName, email)), expected);
    }

    void placeholderPicture()
    {
        // The placeholder is a 36×36 pixmap. It is turned into a QImage so single pixels can be
        // read.
        const QImage picture = makeAvatarPlaceholder(QStringLiteral("alpha beta gamma")).toImage();
        QCOMPARE(picture.size(), QSize(36, 36));
        // Transparent outside the disc, the purple fill inside it (away from the letters).
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(picture.pixelColor(35, 35).alpha(), 0);
        // (18, 4) is on the vertical centre line, 14 px above the centre. That is inside the 18 px
        // radius but above the letters, so it shows the plain fill colour.
        QVERIFY2(near(picture.pixelColor(18, 4), QColor(91, 55, 125)), "no purple disc");
        // White letters in the middle.
        int white = 0;
        // Scans the central 20×20 square and counts pixels with lightness above 200. More than 10
        // such pixels means white text was drawn there.
        for (int y = 8; y < 28; ++y) {
            for (int x = 8; x < 28; ++x) {
                white += picture.pixelColor(x, y).lightness() > 200 ? 1 : 0;
            }
        }
        QVERIFY2(white > 10, "no letters drawn");
        // The letters drawn are the initials: the same picture as for a name that is just those letters.
        QCOMPARE(picture, makeAvatarPlaceholder(QStringLiteral("AG")).toImage());
        QVERIFY(picture != makeAvatarPlaceholder(QStringLiteral("AB")).toImage());
    }

    // A wide picture covers the square, keeps its proportions, is centred and cut to the circle.
    void circularCut()
    {
        // The 72×36 source is red on its left half and blue on its right half. Covering a 36×36
        // square needs no scaling (the height already fits), so the centre columns 18..53 are
        // kept: cut x 0..17 comes from red and x 18..35 from blue.
        QImage wide(72, 36, QImage::Format_ARGB32);
        QPainter painter(&wide);
        painter.fillRect(0, 0, 36, 36, Qt::red);
        painter.fillRect(36, 0, 36, 36, Qt::blue);
        painter.end();

        const QImage cut = AvatarPicture::circular(wide).toImage();
        QCOMPARE(cut.size(), QSize(36, 36));
        // Three corners are checked: each lies outside the inscribed circle and must be
        // transparent.
        QCOMPARE(cut.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(cut.pixelColor(35, 0).alpha(), 0);
        QCOMPARE(cut.pixelColor(0, 35).alpha(), 0);
        // (8, 18) maps to source column 26 (red), and (28, 18) maps to column 46 (blue). An
        // uncentred crop would move the red/blue boundary away from x = 18.
        QVERIFY2(near(cut.pixelColor(8, 18), Qt::red), "the middle of the picture is not centred");
        QVERIFY2(near(cut.pixelColor(28, 18), Qt::blue), "the middle of the picture is not centred");
        // (18, 1) sits right on the red/blue boundary, so either colour is accepted. What matters
        // is that it is opaque, which proves the picture fills the circle to its top.
        QVERIFY2(near(cut.pixelColor(18, 1), Qt::red) || near(cut.pixelColor(18, 1), Qt::blue),
                 "the picture does not reach the top of the circle");
    }
};

QTEST_MAIN(TestAvatarPicture)
#include "tst_avatarpicture.moc"
