#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

class AppState;
class QTimer;
class SupabaseClient;

// Keeps the account's settings copy and this computer's settings in step without losing a change made
// elsewhere. The copy both sides last agreed on is the base: only keys changed here since then go up, and
// nothing goes up before this session has seen the cloud's copy. Before each upload the cloud row's time is
// compared with the one last seen; a newer copy is applied first, and a key changed on both sides keeps the
// later change. A download that fails is tried again with growing pauses.
class CloudSettingsSync : public QObject {
    Q_OBJECT

public:
    static constexpr int kPushDelayMs = 1000;
    static constexpr int kFirstRetryMs = 5000;
    static constexpr int kLongestRetryMs = 300000;

    CloudSettingsSync(AppState &state, SupabaseClient &client, QObject *parent = nullptr);

    // Signed in (at start-up or by a sign-in): downloads the cloud's copy, then uploads what changed here.
    void start();
    // Signed out: forgets this session's download and stops the timers.
    void stop();

    bool hasDownloaded() const { return m_downloaded; }
    bool isApplying() const { return m_applying; }
    bool isUploading() const { return m_uploading; }
    // The keys whose value here differs from the base: what the next upload carries.
    QJsonObject localChanges() const;
    QJsonObject base() const { return m_base; }
    qint64 seenAtMs() const { return m_seenAtMs; }
    QTimer *pushTimer() const { return m_pushTimer; }
    QTimer *retryTimer() const { return m_retryTimer; }
    // Why the settings are not in step with the account (empty when they are).
    QString problem() const { return m_problem; }

public slots:
    // Notes which synchronised values changed here and when, and schedules an upload.
    void noteLocalChange();
    void push();
    // A copy from the cloud (a download, or the newer copy found before an upload).
    void takeCloudCopy(const QVariantMap &payload, qint64 updatedAtMs);

signals:
    void problemChanged(const QString &problem);

private:
    void onDownloaded(const QVariantMap &payload, qint64 updatedAtMs);
    void onPushed();
    void onFailed(const QString &message);
    void schedulePushIfChanged();
    void setProblem(const QString &problem);
    void load();
    void save();
    qint64 nowMs() const;

    AppState &m_state;
    SupabaseClient &m_client;
    QTimer *m_pushTimer;
    QTimer *m_retryTimer;
    QJsonObject m_base;
    qint64 m_seenAtMs = 0;
    QJsonObject m_changedAt; // member -> when it last changed here (ms since the epoch)
    QJsonObject m_lastLocal; // the values as last noted here
    bool m_downloaded = false;
    bool m_downloading = false;
    bool m_applying = false;
    bool m_uploading = false;
    QJsonObject m_uploadedChanges;
    qint64 m_uploadedAtMs = 0;
    int m_retryDelayMs = kFirstRetryMs;
    QString m_problem;
};
