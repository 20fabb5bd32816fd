#include "cloud/CloudSettingsSync.h"

#include "cloud/CloudSession.h"
#include "cloud/CloudSettingsSnapshot.h"
#include "cloud/SupabaseClient.h"
#include "state/AppState.h"
#include "state/Clock.h"

#include <QTimer>
#include <algorithm>

CloudSettingsSync::CloudSettingsSync(AppState &state, SupabaseClient &client, QObject *parent)
    : QObject(parent), m_state(state), m_client(client), m_pushTimer(new QTimer(this)), m_retryTimer(new QTimer(this))
{
    m_pushTimer->setSingleShot(true);
    m_pushTimer->setInterval(kPushDelayMs);
    m_retryTimer->setSingleShot(true);
    connect(m_pushTimer, &QTimer::timeout, this, &CloudSettingsSync::push);
    connect(m_retryTimer, &QTimer::timeout, this, &CloudSettingsSync::start);
    connect(&m_state, &AppState::changed, this, [this](const PrefKeys &keys) {
        if (keys.intersects(CloudSettingsSnapshot::keys())) {
            noteLocalChange();
        }
    });
    connect(&m_client, &SupabaseClient::cloudSettingsLoaded, this, &CloudSettingsSync::onDownloaded);
    connect(&m_client, &SupabaseClient::cloudSettingsNewer, this, [this](const QVariantMap &payload, qint64 at) {
        m_uploading = false;
        takeCloudCopy(payload, at);
        schedulePushIfChanged();
    });
    connect(&m_client, &SupabaseClient::cloudSettingsPushed, this, &CloudSettingsSync::onPushed);
    connect(&m_client, &SupabaseClient::cloudSettingsFailed, this, &CloudSettingsSync::onFailed);
    m_lastLocal = CloudSettingsSnapshot::take(m_state);
}

qint64 CloudSettingsSync::nowMs() const
{
    return m_state.clock().now().toMSecsSinceEpoch();
}

void CloudSettingsSync::load()
{
    const CloudSession::SettingsSync stored = CloudSession::settingsSync(m_state.settings());
    m_base = stored.base;
    m_seenAtMs = stored.seenAtMs;
    m_changedAt = stored.changedAt;
}

void CloudSettingsSync::save()
{
    CloudSession::saveSettingsSync(m_state.settings(), {m_base, m_seenAtMs, m_changedAt});
}

void CloudSettingsSync::start()
{
    m_retryTimer->stop();
    if (!m_client.isSignedIn()) {
        return;
    }
    load();
    m_lastLocal = CloudSettingsSnapshot::take(m_state);
    m_downloaded = false;
    m_uploading = false;
    m_downloading = true;
    m_client.fetchCloudSettings();
}

void CloudSettingsSync::stop()
{
    m_pushTimer->stop();
    m_retryTimer->stop();
    m_downloaded = false;
    m_downloading = false;
    m_uploading = false;
    m_retryDelayMs = kFirstRetryMs;
    // The stored base went with the rest of the session; the next sign-in starts from the account's copy.
    m_base = {};
    m_seenAtMs = 0;
    m_changedAt = {};
    setProblem(QString());
}

QJsonObject CloudSettingsSync::localChanges() const
{
    const QJsonObject current = CloudSettingsSnapshot::take(m_state);
    QJsonObject changes;
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        if (m_base.value(it.key()) != it.value()) {
            changes.insert(it.key(), it.value());
        }
    }
    return changes;
}

void CloudSettingsSync::noteLocalChange()
{
    if (m_applying || !m_client.isSignedIn()) {
        return;
    }
    const QJsonObject current = CloudSettingsSnapshot::take(m_state);
    const qint64 now = nowMs();
    bool changed = false;
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        if (m_lastLocal.value(it.key()) != it.value()) {
            m_changedAt.insert(it.key(), now);
            changed = true;
        }
    }
    m_lastLocal = current;
    if (!changed) {
        return;
    }
    CloudSession::noteSettingsChanges(m_state.settings(), m_changedAt);
    // Before this session has seen the cloud's copy nothing goes up: the change waits for the download.
    if (m_downloaded) {
        m_pushTimer->start();
    }
}

void CloudSettingsSync::schedulePushIfChanged()
{
    if (m_downloaded && !localChanges().isEmpty()) {
        m_pushTimer->start();
    }
}

void CloudSettingsSync::push()
{
    if (!m_client.isSignedIn() || !m_downloaded) {
        return;
    }
    if (m_uploading) {
        return; // the upload under way ends by looking at what is left
    }
    const QJsonObject changes = localChanges();
    if (changes.isEmpty()) {
        return;
    }
    m_uploading = true;
    m_uploadedChanges = changes;
    // The row's time only ever grows, even from a computer whose clock is behind: a copy stored later must never
    // look older than the one it replaced, or the other computers would not take it.
    m_uploadedAtMs = std::max(nowMs(), m_seenAtMs + 1);
    m_client.pushCloudSettings(changes.toVariantMap(), m_uploadedAtMs, m_seenAtMs);
}

void CloudSettingsSync::onPushed()
{
    if (!m_uploading) {
        return;
    }
    m_uploading = false;
    const QJsonObject current = CloudSettingsSnapshot::take(m_state);
    for (auto it = m_uploadedChanges.constBegin(); it != m_uploadedChanges.constEnd(); ++it) {
        m_base.insert(it.key(), it.value());
        if (current.value(it.key()) == it.value()) {
            m_changedAt.remove(it.key()); // changed again meanwhile: that change keeps its time
        }
    }
    m_seenAtMs = m_uploadedAtMs;
    save();
    setProblem(QString());
    schedulePushIfChanged();
}

void CloudSettingsSync::onDownloaded(const QVariantMap &payload, qint64 updatedAtMs)
{
    if (!m_downloading || !m_client.isSignedIn()) {
        return;
    }
    m_downloading = false;
    m_downloaded = true;
    m_retryDelayMs = kFirstRetryMs;
    setProblem(QString());
    takeCloudCopy(payload, updatedAtMs);
    schedulePushIfChanged();
}

void CloudSettingsSync::takeCloudCopy(const QVariantMap &payload, qint64 updatedAtMs)
{
    if (updatedAtMs <= 0 || updatedAtMs <= m_seenAtMs || !m_client.isSignedIn()) {
        return; // not newer than the copy this computer last saw; nothing is applied or sent back
    }
    const QJsonObject remote = QJsonObject::fromVariantMap(payload);
    const QJsonObject current = CloudSettingsSnapshot::take(m_state);
    QJsonObject toApply;
    for (const QString &member : CloudSettingsSnapshot::members()) {
        if (!remote.contains(member) ||
            CloudSettingsSnapshot::normalised(member, remote.value(member)) == m_base.value(member)) {
            continue; // not changed in the cloud since the base
        }
        // Changed on both sides: the later change wins, so a later one made here stays.
        const bool changedHere = current.value(member) != m_base.value(member);
        if (!changedHere || m_changedAt.value(member).toInteger() <= updatedAtMs) {
            toApply.insert(member, remote.value(member));
        }
    }
    // The setters report their changes at once; the flag keeps them from counting as changes made here.
    m_applying = true;
    CloudSettingsSnapshot::apply(m_state, toApply);
    m_applying = false;
    const QJsonObject applied = CloudSettingsSnapshot::take(m_state);
    for (const QString &member : CloudSettingsSnapshot::members()) {
        if (toApply.contains(member)) {
            m_base.insert(member, applied.value(member)); // as this computer holds it (rounded, clamped)
            m_changedAt.remove(member);
        } else if (remote.contains(member)) {
            m_base.insert(member, CloudSettingsSnapshot::normalised(member, remote.value(member)));
        }
    }
    m_lastLocal = applied;
    m_seenAtMs = updatedAtMs;
    save();
}

void CloudSettingsSync::onFailed(const QString &message)
{
    if (m_uploading) {
        m_uploading = false;
    } else if (m_downloading) {
        m_downloading = false;
    } else {
        return;
    }
    setProblem(message);
    if (!m_client.isSignedIn()) {
        return;
    }
    // A failed upload also starts over from a download: the cloud's copy may have moved on meanwhile.
    m_retryTimer->start(m_retryDelayMs);
    m_retryDelayMs = std::min(m_retryDelayMs * 2, kLongestRetryMs);
}

void CloudSettingsSync::setProblem(const QString &problem)
{
    if (problem == m_problem) {
        return;
    }
    m_problem = problem;
    emit problemChanged(problem);
}
