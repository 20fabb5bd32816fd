#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QTimer>

struct pa_context;
struct pa_source_output_info;
struct pa_threaded_mainloop;

// Whether another program records from a microphone, as the sound server lists its recording streams (PulseAudio,
// or PipeWire's pulse server). The connection runs on libpulse's own thread and follows the server's source and
// source-output events; results reach the GUI thread through queued calls. Without a server (none running, or it
// went away) nothing records, and the connection is tried again after `reconnectMs`; that retry is the only timer.
//
// A stream counts when it records from a source that is not a sink's monitor (recording what plays is no call) and
// it is not:
// - corked: a paused stream takes no sound. Programs that keep a capture stream open while they wait cork it (a
//   GStreamer pipeline held in PAUSED, a paused recorder), and counting those would hold reminders back for as long
//   as such a program stays open. A call that mutes by pausing its stream stops counting while muted; one that sends
//   silence from a running stream still counts;
// - this program's own (application.process.id);
// - a module's stream without a client (a loopback, echo cancelling, which record as long as they are loaded; a
//   call behind echo cancelling records from the module's source, which counts);
// - a mixer's level meter (pavucontrol, GNOME's and KDE's volume controls), by the application ids mixers
//   themselves use to hide one another's meters.
class PulseCaptureWatch final : public QObject {
    Q_OBJECT

public:
    struct Options {
        QByteArray server;       // empty: libpulse's default (PULSE_SERVER, client.conf, the user's runtime folder)
        int reconnectMs = 30000; // wait before trying again without a server
    };

    PulseCaptureWatch();
    explicit PulseCaptureWatch(Options options, QObject *parent = nullptr);
    ~PulseCaptureWatch() override;

    bool capturing() const { return m_capturing; }
    bool connected() const { return m_connected; } // a server answered and was listed

signals:
    void changed(); // capturing() or connected() answers differently

private:
    struct Callbacks;
    friend struct Callbacks;

    // GUI thread.
    void connectToServer();
    void apply(quint64 generation, bool connected, bool capturing, const QByteArray &recorder);
    // With the loop's lock held (its thread, or the GUI thread that took the lock).
    void dropContext();
    void query(pa_context *context);
    void report(bool connected, bool capturing, const QByteArray &recorder);
    bool counts(const pa_source_output_info &info) const;

    const Options m_options;
    const QByteArray m_ownPid;
    QTimer m_reconnect;
    pa_threaded_mainloop *m_loop = nullptr;

    // Guarded by the loop's lock; written by the GUI thread only when it connects again.
    pa_context *m_context = nullptr;
    quint64 m_generation = 0; // which connection an answer belongs to
    // The loop thread's running query: the sources it found that are no monitor, and what records from them.
    bool m_querying = false;
    bool m_queryAgain = false; // an event came in while listing
    QSet<quint32> m_microphones;
    bool m_sawCapture = false;
    QByteArray m_recorder; // the name of a program seen recording, for the debug log

    // GUI thread.
    bool m_connected = false;
    bool m_capturing = false;
};
