#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class SupabaseAuth;

// The daily eye reports of the account: today's row upserted, the recent rows downloaded, and the one-time
// clean-up of the placeholder rows an early client wrote.
class ReportsClient : public QObject {
    Q_OBJECT

public:
    // The placeholder screen time (4 h 46 min) that report rows written by an early client carry.
    static constexpr qint64 kLegacyScreenOnMillis = 17160000;
    // The platform name that early client wrote its rows under.
    static constexpr const char *kLegacyPlatform = "windows";

    ReportsClient(SupabaseAuth &auth, const QString &platform, QObject *parent = nullptr);

    void syncDailyReport(const QVariantMap &row);
    void fetchRecentReports(int days);
    void purgeLegacyReports();

signals:
    void syncSucceeded();
    void syncFailed(const QString &message);
    void recentReportsLoaded(const QVariantList &reports);
    void recentReportsFailed(const QString &message);
    void legacyReportsPurged();

private:
    SupabaseAuth &m_auth;
    QString m_platform;
    bool m_legacyPurgeDone = false;
};
