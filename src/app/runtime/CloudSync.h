#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class AppState;
class CloudSettingsSync;
class QTimer;
class SupabaseClient;

// The program's side of the cloud account: pushes today's report every 15 minutes, keeps the settings in step
// with the account's copy (CloudSettingsSync), polls for remote commands every 15 seconds while signed in and
// carries each out once, and keeps the cloud reports and the device list that the pages show. It reacts to the
// client's signals itself; the window only shows what it reports.
class CloudSync : public QObject {
    Q_OBJECT

public:
    static constexpr int kReportIntervalMs = 900000;
    static constexpr int kCommandPollIntervalMs = 15000;
    static constexpr int kRecentReportDays = 7;

    CloudSync(AppState &state, SupabaseClient &client, QObject *parent = nullptr);

    // With a session restored at start-up: what a sign-in starts, without the one-time legacy clean-up.
    void startWithStoredSession();

    // Today's report row, built afresh from the current state.
    QVariantMap dailyReportRow() const;

    QTimer *reportTimer() const { return m_reportTimer; }
    CloudSettingsSync &settings() const { return *m_settings; }
    QTimer *commandPollTimer() const { return m_commandPollTimer; }
    const QVariantList &cloudReports() const { return m_cloudReports; }
    const QString &cloudReportError() const { return m_cloudReportError; }
    const QVariantList &devices() const { return m_devices; }
    const QString &cloudStatus() const { return m_cloudStatus; }
    const QString &devicesStatus() const { return m_devicesStatus; }
    // Commands of this session claimed (or being claimed) here: none runs twice.
    const QSet<QString> &claimedCommands() const { return m_claimed; }

public slots:
    void pushDailyReport();
    // A command from the poll: claimed on the server first, carried out when the claim succeeds.
    void takePendingCommand(const QVariantMap &command);
    // Carries out a claimed command and reports it done or failed.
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

    AppState &m_state;
    SupabaseClient &m_client;
    QTimer *m_reportTimer;
    QTimer *m_commandPollTimer;
    CloudSettingsSync *m_settings;
    QSet<QString> m_claimed;
    QVariantList m_cloudReports;
    QString m_cloudReportError;
    QVariantList m_devices;
    QString m_cloudStatus;
    QString m_devicesStatus;
};
