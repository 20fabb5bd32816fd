#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class AppState;
class QTimer;
class SupabaseClient;

// The main window's side of the cloud account: pushes today's report every 15 minutes, uploads the settings
// snapshot one second after it changes and applies a newer copy from the cloud, polls for remote commands
// every 15 seconds while signed in and carries them out, and keeps the cloud reports and the device list
// that the pages show. It reacts to the client's signals itself; the window only shows what it reports.
class CloudSync : public QObject {
    Q_OBJECT

public:
    static constexpr int kReportIntervalMs = 900000;
    static constexpr int kCommandPollIntervalMs = 15000;
    static constexpr int kSettingsPushDelayMs = 1000;
    static constexpr int kRecentReportDays = 7;

    CloudSync(AppState &state, SupabaseClient &client, QObject *parent = nullptr);

    // With a session restored at start-up: what a sign-in starts, without the one-time legacy clean-up.
    void startWithStoredSession();

    // Today's report row, built afresh from the current state.
    QVariantMap dailyReportRow() const;

    QTimer *reportTimer() const { return m_reportTimer; }
    QTimer *settingsPushTimer() const { return m_settingsPushTimer; }
    QTimer *commandPollTimer() const { return m_commandPollTimer; }
    const QVariantList &cloudReports() const { return m_cloudReports; }
    const QString &cloudReportError() const { return m_cloudReportError; }
    const QVariantList &devices() const { return m_devices; }
    const QString &cloudStatus() const { return m_cloudStatus; }
    const QString &devicesStatus() const { return m_devicesStatus; }
    const QJsonObject &lastSnapshot() const { return m_lastSnapshot; }
    bool isApplyingCloudSettings() const { return m_applying; }

public slots:
    void pushDailyReport();
    // Change detection: schedules an upload when the settings snapshot differs from the last one.
    void scheduleSettingsPush();
    void pushCloudSettings();
    void applyCloudSettings(const QVariantMap &payload, qint64 updatedAtMs);
    void applyPendingCommand(const QVariantMap &command);
    // The Reports page's Refresh button.
    void refreshReports();

signals:
    // The cloud reports or their error changed: the Reports page shows them again.
    void reportsChanged();
    // A text for the cloud status label.
    void cloudStatusChanged(const QString &text);
    void devicesChanged();
    void devicesStatusChanged(const QString &text);
    // A remote "start_relax" command.
    void relaxReminderRequested();

private:
    void onSignedIn();
    void onSignedOut();
    void startAccountWork();
    void setCloudStatus(const QString &text);
    void setDevicesStatus(const QString &text);
    qint64 nowMs() const;

    AppState &m_state;
    SupabaseClient &m_client;
    QTimer *m_reportTimer;
    QTimer *m_settingsPushTimer;
    QTimer *m_commandPollTimer;
    QJsonObject m_lastSnapshot;
    bool m_applying = false;
    QVariantList m_cloudReports;
    QString m_cloudReportError;
    QVariantList m_devices;
    QString m_cloudStatus;
    QString m_devicesStatus;
};
