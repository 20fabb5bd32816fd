#pragma once

#include "platform/QuietSignals.h"
#include "platform/linux/PulseCaptureWatch.h"

#include <QDBusConnection>
#include <memory>
#include <optional>

class GnomeNotificationBanners;
class NotificationInhibition;

// Quiet moments on Linux: microphone capture from the sound server (PulseCaptureWatch), do-not-disturb from GNOME's
// setting (GnomeNotificationBanners) or the notification server's Inhibited property (NotificationInhibition);
// either one's do-not-disturb counts. Nothing is followed until something connects to changed() or asks state()
// for the first time, so a program that never asks opens no connection.
class LinuxQuietSignals final : public QuietSignals {
    Q_OBJECT

public:
    struct Options {
        std::optional<QDBusConnection> sessionBus; // empty: the user's session bus
        PulseCaptureWatch::Options sound;
    };

    LinuxQuietSignals();
    explicit LinuxQuietSignals(Options options, QObject *parent = nullptr);
    ~LinuxQuietSignals() override;

    State state() const override;
    // Whether a sound server answers (for tests and the debug log).
    bool soundServerConnected() const;

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    void start();
    void update();
    State current() const;

    Options m_options;
    bool m_started = false;
    std::unique_ptr<PulseCaptureWatch> m_capture;
    std::unique_ptr<GnomeNotificationBanners> m_banners;
    std::unique_ptr<NotificationInhibition> m_inhibition;
    State m_reported; // as changed() last told
};
