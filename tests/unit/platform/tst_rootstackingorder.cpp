#include "platform/linux/x11/RootStackingOrder.h"

#include <QtTest>

// The stacking order of the root's children, followed from structure events, and whether anything covers the
// program's overlays. Each row starts from the same desktop: 1 (desktop), 2 (a panel), 10 (our overlay frame),
// all mapped, bottom to top; then applies a list of events.
class TestRootStackingOrder : public QObject {
    Q_OBJECT

private slots:
    void followsEvents_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<quint32>>("order");
        QTest::addColumn<bool>("covered");

        const QList<quint32> start = {1, 2, 10};
        QTest::newRow("nothing happened") << QStringList() << start << false;
        QTest::newRow("created, still unmapped") << QStringList{"create 20"} << QList<quint32>{1, 2, 10, 20} << false;
        QTest::newRow("created and mapped on top")
            << QStringList{"create 20", "map 20"} << QList<quint32>{1, 2, 10, 20} << true;
        QTest::newRow("a menu pops up over it")
            << QStringList{"create-or 30", "map-or 30"} << QList<quint32>{1, 2, 10, 30} << false;
        QTest::newRow("window manager stacks the new frame below ours")
            << QStringList{"create 20", "map 20", "configure 20 2"} << QList<quint32>{1, 2, 20, 10} << false;
        QTest::newRow("panel raised above ours") << QStringList{"configure 2 10"} << QList<quint32>{1, 10, 2} << true;
        QTest::newRow("ours raised back over it")
            << QStringList{"configure 2 10", "configure 10 2"} << QList<quint32>{1, 2, 10} << false;
        QTest::newRow("moved to the bottom") << QStringList{"configure 10 0"} << QList<quint32>{10, 1, 2} << true;
        QTest::newRow("circulated up") << QStringList{"circulate-top 1"} << QList<quint32>{2, 10, 1} << true;
        QTest::newRow("circulated down") << QStringList{"circulate-bottom 10"} << QList<quint32>{10, 1, 2} << true;
        QTest::newRow("unmapped above ours")
            << QStringList{"configure 2 10", "unmap 2"} << QList<quint32>{1, 10, 2} << false;
        QTest::newRow("destroyed above ours")
            << QStringList{"configure 2 10", "destroy 2"} << QList<quint32>{1, 10} << false;
        QTest::newRow("reparented into a frame")
            << QStringList{"configure 2 10", "reparent-away 2"} << QList<quint32>{1, 10} << false;
        QTest::newRow("reparented to the root, then mapped")
            << QStringList{"reparent-root 40", "map 40"} << QList<quint32>{1, 2, 10, 40} << true;
        QTest::newRow("mapped without a creation seen")
            << QStringList{"map 50"} << QList<quint32>{1, 2, 10, 50} << true;
        QTest::newRow("unknown sibling puts it on top")
            << QStringList{"configure 1 99"} << QList<quint32>{2, 10, 1} << true;
        QTest::newRow("unknown window is ignored") << QStringList{"configure 77 1", "unmap 78"} << start << false;
    }

    void followsEvents()
    {
        QFETCH(QStringList, events);
        QFETCH(QList<quint32>, order);
        QFETCH(bool, covered);
        RootStackingOrder stack;
        stack.reset({{1, true, false}, {2, true, false}, {10, true, false}});
        for (const QString &event : events) {
            const QStringList parts = event.split(QLatin1Char(' '));
            const quint32 window = parts.at(1).toUInt();
            const QString kind = parts.at(0);
            if (kind == QLatin1String("create")) {
                stack.created(window, false);
            } else if (kind == QLatin1String("create-or")) {
                stack.created(window, true);
            } else if (kind == QLatin1String("map")) {
                stack.mapped(window, false);
            } else if (kind == QLatin1String("map-or")) {
                stack.mapped(window, true);
            } else if (kind == QLatin1String("unmap")) {
                stack.unmapped(window);
            } else if (kind == QLatin1String("destroy")) {
                stack.destroyed(window);
            } else if (kind == QLatin1String("configure")) {
                stack.configured(window, parts.at(2).toUInt());
            } else if (kind == QLatin1String("circulate-top")) {
                stack.circulated(window, true);
            } else if (kind == QLatin1String("circulate-bottom")) {
                stack.circulated(window, false);
            } else if (kind == QLatin1String("reparent-away")) {
                stack.reparented(window, false, false);
            } else if (kind == QLatin1String("reparent-root")) {
                stack.reparented(window, true, false);
            } else {
                QFAIL(qPrintable(event));
            }
        }
        QCOMPARE(stack.bottomToTop(), order);
        QCOMPARE(stack.covered({10}), covered);
    }

    // With several overlays the lowest decides: a window between two of them covers one screen.
    void lowestOverlayDecides()
    {
        RootStackingOrder stack;
        stack.reset({{1, true, false}, {10, true, false}, {20, true, false}, {11, true, false}});
        QVERIFY(stack.covered({10, 11}));
        QVERIFY(!stack.covered({20, 11}));
        // None of ours known (not mapped yet): nothing to say.
        QVERIFY(!stack.covered({99}));
        stack.unmapped(20);
        QVERIFY(!stack.covered({10, 11}));
    }
};

QTEST_GUILESS_MAIN(TestRootStackingOrder)
#include "tst_rootstackingorder.moc"
