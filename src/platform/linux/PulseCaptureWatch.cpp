/*
 * Follows microphone capture through libpulse's threaded main loop. The constructor starts the
 * loop thread, and connectToServer() makes a context. Once that context is ready, Callbacks::state
 * subscribes to source and source-output events, and every event leads to query(). query() lists
 * the sources to collect those that are no monitor, then lists the source outputs to find one that
 * counts. report() hands the result to the GUI thread as a queued apply(). apply() drops answers
 * from a replaced connection by their generation, arms the reconnect timer without a server and
 * emits changed() only on a difference.
 */
#include "platform/linux/PulseCaptureWatch.h"

#include <QLoggingCategory>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <unistd.h>

namespace {

// Only warnings are shown by default; the qCDebug lines need this category enabled.
Q_LOGGING_CATEGORY(lcQuiet, "glarewell.quiet", QtWarningMsg)

// The application ids of mixers' level meters; mixers hide these streams from one another by the same list.
constexpr const char *kMixerMeters[] = {"org.PulseAudio.pavucontrol", "org.gnome.VolumeControl", "org.kde.kmixd"};

bool isMixerMeter(const char *applicationId)
{
    if (!applicationId) {
        return false;
    }
    // Exact, case-sensitive comparison; a stream without an application id is never a meter.
    for (const char *mixer : kMixerMeters) {
        if (std::strcmp(applicationId, mixer) == 0) {
            return true;
        }
    }
    return false;
}

// Operations run on without their handle; false when none was started (the context is not ready).
bool started(pa_operation *operation)
{
    // A started operation keeps running and still calls its callback after its handle is released.
    if (!operation) {
        return false;
    }
    pa_operation_unref(operation);
    return true;
}

} // namespace

// libpulse's callbacks, on the loop's thread with its lock held.
struct PulseCaptureWatch::Callbacks {
    static void state(pa_context *context, void *data)
    {
        auto *self = static_cast<PulseCaptureWatch *>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // The subscription's result is not checked; the first listing starts right away
            // regardless.
            started(pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT),
                nullptr, nullptr));
            self->query(context);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // Reported as not connected, which makes apply() arm the reconnect timer on the GUI
            // thread.
            self->report(false, false, {});
            break;
        default:
            break;
        }
    }

    static void event(pa_context *context, pa_subscription_event_type_t, uint32_t, void *data)
    {
        // The event's kind and index are ignored: any change leads to a full listing, merged with
        // a running one by m_querying.
        static_cast<PulseCaptureWatch *>(data)->query(context);
    }

    static void source(pa_context *context, const pa_source_info *info, int eol, void *data)
    {
        auto *self = static_cast<PulseCaptureWatch *>(data);
        if (eol < 0) {
            self->m_querying = false; // the connection is failing; its state says so
            return;
        }
        // eol > 0 ends the source list; only then are outputs listed, so m_microphones is complete
        // before counts() reads it.
        if (eol > 0) {
            if (!started(pa_context_get_source_output_info_list(context, &Callbacks::sourceOutput, self))) {
                self->m_querying = false;
            }
            return;
        }
        // A sink's monitor carries that sink's index here; only real inputs have PA_INVALID_INDEX.
        if (info->monitor_of_sink == PA_INVALID_INDEX) {
            self->m_microphones.insert(info->index);
        }
    }

    static void sourceOutput(pa_context *context, const pa_source_output_info *info, int eol, void *data)
    {
        auto *self = static_cast<PulseCaptureWatch *>(data);
        if (eol < 0) {
            self->m_querying = false;
            return;
        }
        if (eol == 0) {
            // Only the first counting stream's name is kept, since one is enough to report
            // capture.
            if (!self->m_sawCapture && self->counts(*info)) {
                self->m_sawCapture = true;
                const char *name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
                // Falls back to the stream's own name, then to an empty name.
                self->m_recorder = name ? QByteArray(name) : QByteArray(info->name ? info->name : "");
            }
            return;
        }
        // End of the output list. If events came in meanwhile, this result is dropped and listing
        // starts over, so a report only follows a listing that no event interrupted.
        self->m_querying = false;
        if (self->m_queryAgain) {
            self->query(context); // what was listed may be out of date already
            return;
        }
        self->report(true, self->m_sawCapture, self->m_recorder);
    }
};

PulseCaptureWatch::PulseCaptureWatch() : PulseCaptureWatch(Options{}) {}

PulseCaptureWatch::PulseCaptureWatch(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_ownPid(QByteArray::number(qint64(::getpid())))
{
    // Single shot: apply() starts it again on each not-connected answer while it is idle.
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(m_options.reconnectMs);
    connect(&m_reconnect, &QTimer::timeout, this, &PulseCaptureWatch::connectToServer);
    m_loop = pa_threaded_mainloop_new();
    // A loop that cannot start is freed and left null, which the destructor checks; no connection
    // is ever attempted then.
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (!m_loop) {
        qCWarning(lcQuiet) << "cannot start libpulse's thread; microphone use is not followed";
        return;
    }
    connectToServer();
}

PulseCaptureWatch::~PulseCaptureWatch()
{
    m_reconnect.stop();
    if (!m_loop) {
        return;
    }
    // Holding the lock keeps callbacks from running while the context is torn down.
    pa_threaded_mainloop_lock(m_loop);
    dropContext();
    pa_threaded_mainloop_unlock(m_loop);
    // Joins the thread: no callback runs, and nothing is posted to this object, once it returns.
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseCaptureWatch::connectToServer()
{
    pa_threaded_mainloop_lock(m_loop);
    dropContext();
    // Raising the generation first makes apply() ignore any report still queued from the old
    // context.
    const quint64 generation = ++m_generation;
    // The old context's listing went away with it; left true, m_querying would hold every later
    // query() back.
    m_querying = false;
    m_queryAgain = false;
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Glarewell");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Glarewell", properties);
    pa_proplist_free(properties);
    bool connecting = false;
    if (m_context) {
        pa_context_set_state_callback(m_context, &Callbacks::state, this);
        pa_context_set_subscribe_callback(m_context, &Callbacks::event, this);
        const char *server = m_options.server.isEmpty() ? nullptr : m_options.server.constData();
        // Never start a server: this only looks at one the desktop runs.
        connecting = pa_context_connect(m_context, server, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }
    // A context whose connect failed would never become ready, so it is dropped at once.
    if (!connecting) {
        dropContext();
    }
    pa_threaded_mainloop_unlock(m_loop);
    // Called directly, after unlocking, because this runs on the GUI thread; this not-connected
    // answer arms the reconnect timer.
    if (!connecting) {
        apply(generation, false, false, {});
    }
}

void PulseCaptureWatch::dropContext()
{
    if (!m_context) {
        return;
    }
    // Callbacks first: disconnecting reports a state, and the operations still running are cancelled unheard.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// Lists the sources, then the source outputs (Callbacks::source goes on to them). Events that come in meanwhile
// are answered by one more listing once this one ends.
void PulseCaptureWatch::query(pa_context *context)
{
    // Two events during one listing set m_queryAgain once, so a single extra listing follows.
    if (m_querying) {
        m_queryAgain = true;
        return;
    }
    m_querying = true;
    m_queryAgain = false;
    // Resets what Callbacks::source and Callbacks::sourceOutput fill for this listing.
    m_microphones.clear();
    m_sawCapture = false;
    m_recorder.clear();
    if (!started(pa_context_get_source_info_list(context, &Callbacks::source, this))) {
        m_querying = false;
    }
}

bool PulseCaptureWatch::counts(const pa_source_output_info &info) const
{
    // Corked streams, streams without a client and streams on monitors are rejected before any
    // property lookup.
    if (info.corked || info.client == PA_INVALID_INDEX || !m_microphones.contains(info.source)) {
        return false;
    }
    const char *pid = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // Compares the property text with this process id written in decimal, as the constructor
    // stores it.
    if (pid && m_ownPid == pid) {
        return false;
    }
    return !isMixerMeter(pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_ID));
}

void PulseCaptureWatch::report(bool connected, bool capturing, const QByteArray &recorder)
{
    // Read under the loop's lock and carried along, so apply() can tell an answer from a replaced
    // connection.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation, connected, capturing, recorder] { apply(generation, connected, capturing, recorder); },
        Qt::QueuedConnection);
}

void PulseCaptureWatch::apply(quint64 generation, bool connected, bool capturing, const QByteArray &recorder)
{
    if (generation != m_generation) {
        return; // from a connection given up since
    }
    // Each not-connected answer arms the timer unless it runs; its timeout calls
    // connectToServer(), which raises the generation.
    if (!connected && !m_reconnect.isActive()) {
        qCDebug(lcQuiet) << "no sound server answers; trying again in" << m_options.reconnectMs << "ms";
        m_reconnect.start();
    }
    // Changes in recorder name alone are not reported: a second connected, not-capturing answer
    // emits nothing.
    if (connected == m_connected && capturing == m_capturing) {
        return;
    }
    if (connected && !m_connected) {
        qCDebug(lcQuiet) << "sound server connected";
    }
    if (capturing != m_capturing) {
        qCDebug(lcQuiet) << "microphone" << (capturing ? "recorded by" : "free") << recorder;
    }
    m_connected = connected;
    m_capturing = capturing;
    emit changed();
}
