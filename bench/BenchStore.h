#pragma once

#include "state/UsageHistory.h"

#include <QDate>
#include <QSettings>
#include <QString>

// Points the program's store at `folder` and leaves in it what an earlier run would have: a usage history of the
// `days` days before `today` (hours varying from 0 to 8 a day) and the one-time import done.
inline void seedBenchHistory(const QString &folder, const QDate &today, int days)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    UsageHistory history;
    for (int i = days; i >= 1; --i) {
        history.archive(
            UsageDayRecord{today.addDays(-i).toString(Qt::ISODate), 3600 * (i % 9), 600, 2400, 2, 1, 6, false});
    }
    QSettings seed(QStringLiteral("Brookvane"), QStringLiteral("GlarewellWindows"));
    seed.setValue(QStringLiteral("usageHistory"), QString::fromUtf8(history.toJson()));
    seed.setValue(QStringLiteral("usageBackfilled"), true);
}
