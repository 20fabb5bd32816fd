// page_screenshots: draws the real main window on the fake platform, with two weeks of sample screen time so the
// charts have something to show, and saves the Home, Protect and Reports pages as 1600x1000 PNG files for the
// software centre (packaging/screenshots). Run inside the private X session:
//   GLAREWELL_X_SCREEN=1600x1000x24 bash scripts/with-x-session.sh build/tests/page_screenshots packaging/screenshots
#include "TempStore.h"
#include "UsageSeed.h"
#include "app/MainWindow.h"
#include "platform/fake/FakePlatform.h"
#include "state/Clock.h"
#include "ui/widgets/AppTheme.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QtTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Glarewell"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brookvane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The program's own look, as its start-up sets it.
    AppTheme::applyAppStyle(app);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: page_screenshots <output folder>\n";
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        err << "page_screenshots: cannot create " << output.path() << "\n";
        return 1;
    }

    const TempStore store;
    const QDate today(2026, 12, 13);
    // Minutes of screen time per day over the last two weeks, longest stretch and breaks, as an active week looks.
    const int minutes[] = {310, 275, 190, 95, 340, 365, 280, 255, 120, 80, 300, 330, 295, 260};
    QList<UsageDayRecord> days;
    for (int i = 0; i < 14; ++i) {
        const int daysAgo = 14 - i;
        days.append(usageDay(today.addDays(-daysAgo), minutes[i], (i % 4) * 15, 40 + (i % 5) * 12, i % 3, 4 + i % 4,
                             6 + i % 3));
    }
    seedStore({{QStringLiteral("usageHistory"), QString::fromUtf8(historyText(days))},
               {QStringLiteral("usageBackfilled"), true},
               {QStringLiteral("usageDayKey"), today.toString(Qt::ISODate)},
               {QStringLiteral("todayScreenSeconds"), 3 * 3600 + 25 * 60},
               {QStringLiteral("protectionEnabled"), true}});

    FakePlatform platform;
    ManualClock clock{QDateTime(today, QTime(15, 40))};
    MainWindow window(platform.services(), &clock);
    window.resize(1600, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        err << "page_screenshots: the window was not shown\n";
        return 1;
    }
    const struct {
        int page;
        const char *file;
    } shots[] = {{0, "home.png"}, {1, "protect.png"}, {3, "reports.png"}};
    for (const auto &shot : shots) {
        window.switchPage(shot.page);
        // Let the page build, lay out and paint its charts before it is drawn into the file.
        QTest::qWait(500);
        const QImage image = window.grab().toImage();
        const QString path = output.filePath(QString::fromLatin1(shot.file));
        if (image.size() != QSize(1600, 1000) || !image.save(path, "PNG")) {
            err << "page_screenshots: cannot write " << path << " (" << image.width() << "x" << image.height() << ")\n";
            return 1;
        }
        err << "wrote " << path << "\n";
    }
    return 0;
}
