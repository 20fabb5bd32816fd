/*
 * Tests LazyPageStack, a stack whose pages come from factory functions. A factory runs only when
 * its page is first asked for with page(), shown with showPage(), or made current while the stack
 * is visible. The Fixture registers three factories that log their own index, so each row can
 * compare the exact build order, the count of pageBuilt signals and which pages exist. Each built
 * page is expected inside a QScrollArea at the page's own index, while builtPage() returns the
 * page itself, or nullptr if it was never built. Out-of-range indexes give nullptr and build
 * nothing.
 */
#include "ui/widgets/LazyPageStack.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

// Pages built the first time they are shown or asked for, each once, in place.
class TestLazyPageStack : public QObject {
    Q_OBJECT

    struct Fixture {
        LazyPageStack stack;
        QList<int> built; // indexes in the order their factories ran
        // The factories capture this, so a Fixture has to stay where it was constructed; the tests
        // only ever use it as a local variable.
        Fixture()
        {
            for (int i = 0; i < 3; ++i) {
                stack.addPage([this, i] {
                    built.append(i);
                    // Each factory returns a new QLabel whose text names its index, which the
                    // "page" step checks.
                    return new QLabel(QStringLiteral("page %1").arg(i));
                });
            }
        }
    };

private slots:
    void buildsOnDemand_data()
    {
        // how is a comma-separated script of steps; each step is a verb (page, show, appear or
        // current) with an optional index.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("built");
        QTest::addColumn<int>("current");
        QTest::newRow("nothing asked") << "" << QList<int>{} << 0;
        QTest::newRow("asked for a page") << "page 2" << QList<int>{2} << 0;
        // Asking for page 1 twice runs its factory once, so built stays {1}.
        QTest::newRow("asked twice") << "page 1,page 1" << QList<int>{1} << 0;
        QTest::newRow("shown") << "show 1" << QList<int>{1} << 1;
        // Showing the stack builds only the current page, 0.
        QTest::newRow("stack appears") << "appear" << QList<int>{0} << 0;
        // Once visible, moving current to 2 builds page 2 as well, giving the order {0, 2}.
        QTest::newRow("current changed while visible") << "appear,current 2" << QList<int>{0, 2} << 2;
        // While hidden, the index change builds nothing but still moves currentIndex to 2.
        QTest::newRow("current changed while hidden") << "current 2" << QList<int>{} << 2;
    }

    void buildsOnDemand()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, built);
        QFETCH(int, current);
        Fixture f;
        QSignalSpy spy(&f.stack, &LazyPageStack::pageBuilt);
        for (const QString &step : how.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = step.split(QLatin1Char(' '));
            const int index = parts.value(1).toInt();
            if (parts.at(0) == QLatin1String("page")) {
                // page() builds on demand and returns the page itself, not the scroll area that
                // holds it.
                QCOMPARE(qobject_cast<QLabel *>(f.stack.page(index))->text(), QStringLiteral("page %1").arg(index));
            } else if (parts.at(0) == QLatin1String("show")) {
                f.stack.showPage(index);
            } else if (parts.at(0) == QLatin1String("appear")) {
                f.stack.show();
                // Waits until the window is really exposed, so any build tied to showing has
                // already happened.
                QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
            } else if (parts.at(0) == QLatin1String("current")) {
                f.stack.setCurrentIndex(index);
            }
        }
        QCOMPARE(f.built, built);
        // pageBuilt fires once per factory run, so its count equals the length of the build log.
        QCOMPARE(spy.size(), built.size());
        // count() is 3 in every row, so unbuilt pages still hold their index in the stack.
        QCOMPARE(f.stack.count(), 3);
        QCOMPARE(f.stack.currentIndex(), current);
        for (int i = 0; i < 3; ++i) {
            // Built pages sit in their scroll area at their own index; the others are not built.
            QWidget *page = f.stack.builtPage(i);
            QCOMPARE(page != nullptr, built.contains(i));
            if (page) {
                auto *area = qobject_cast<QScrollArea *>(f.stack.widget(i));
                QVERIFY(area);
                QCOMPARE(area->widget(), page);
            }
        }
        // The current scroll area only has to hold a built page while the stack is shown; in the
        // hidden row current is 2 and page 2 is not built.
        if (f.stack.isVisible()) {
            QCOMPARE(qobject_cast<QScrollArea *>(f.stack.currentWidget())->widget(), f.stack.builtPage(current));
        }
    }

    void outOfRange()
    {
        Fixture f;
        // Negative and past-the-end indexes return nullptr from both page() and builtPage(), and
        // run no factory.
        QCOMPARE(f.stack.page(-1), nullptr);
        QCOMPARE(f.stack.page(3), nullptr);
        QCOMPARE(f.stack.builtPage(7), nullptr);
        QVERIFY(f.built.isEmpty());
    }
};

QTEST_MAIN(TestLazyPageStack)
#include "tst_lazypagestack.moc"
