/*
 * Applies colour transfer curves to the gamma ramps of every active CRTC through XRandR, and
 * remembers the ramps each CRTC had before its first change so they can be written back. apply()
 * finds the active CRTCs, reads and keeps the original ramps of any it has not seen yet, saves
 * them to a JSON state file, and only then writes ramps built from the transfer and those
 * originals. restore() writes the kept ramps back, clears them and deletes the file; the
 * destructor calls it. restoreAfterCrash() reads a file left by an earlier process and writes its
 * ramps back, unless that process is this same program still running.
 */
#include "platform/linux/x11/X11GammaRamps.h"

#include "platform/linux/x11/X11Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <signal.h>

namespace {

// The root of the first screen the server lists, or 0 when it lists none.
xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : 0;
}

// The raw bytes of red, then green, then blue, in host byte order; 256-entry ramps give 3 × 256 ×
// 2 = 1536 bytes.
QByteArray packRamps(const QList<quint16> &red, const QList<quint16> &green, const QList<quint16> &blue)
{
    QByteArray bytes;
    for (const QList<quint16> *channel : {&red, &green, &blue}) {
        bytes.append(reinterpret_cast<const char *>(channel->constData()),
                     static_cast<qsizetype>(channel->size() * sizeof(quint16)));
    }
    return bytes;
}

// The inverse of packRamps. Only a non-zero multiple of six bytes is accepted: 1536 bytes give 256
// entries per channel, while 0 or 1537 bytes return false with the lists untouched.
bool unpackRamps(const QByteArray &bytes, QList<quint16> &red, QList<quint16> &green, QList<quint16> &blue)
{
    const qsizetype size = bytes.size() / qsizetype(3 * sizeof(quint16));
    if (size <= 0 || bytes.size() != size * qsizetype(3 * sizeof(quint16))) {
        return false;
    }
    QList<quint16> *channels[] = {&red, &green, &blue};
    for (int i = 0; i < 3; ++i) {
        channels[i]->resize(size);
        std::memcpy(channels[i]->data(), bytes.constData() + i * size * qsizetype(sizeof(quint16)),
                    static_cast<size_t>(size) * sizeof(quint16));
    }
    return true;
}

// A running process that is this same program (then its ramps are its own business).
bool sameProgramRunning(qint64 pid)
{
    // Signal 0 only tests that the process exists and may be signalled. This process's own pid is
    // excluded, because a file it wrote itself is not another instance's.
    if (pid <= 0 || pid == QCoreApplication::applicationPid() || ::kill(static_cast<pid_t>(pid), 0) != 0) {
        return false;
    }
    // "Same program" means the same resolved executable path.
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() ==
           QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

X11GammaRamps::X11GammaRamps(const QString &stateFile, QObject *parent) : GammaRamps(parent), m_stateFile(stateFile)
{
    if (m_stateFile.isEmpty()) {
        // Ramps belong to one X server: one file per display. The runtime directory ends with the session, as
        // the ramps do.
        QString display = qEnvironmentVariable("DISPLAY");
        // Characters outside the allowed set become underscores, so DISPLAY ":1" gives the
        // file-name part "_1".
        display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
        m_stateFile = QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                          .filePath(QStringLiteral("glarewell-gamma-%1.json").arg(display));
    }
}

X11GammaRamps::~X11GammaRamps()
{
    restore();
}

bool X11GammaRamps::available() const
{
    return !activeCrtcs().isEmpty();
}

QList<quint32> X11GammaRamps::activeCrtcs() const
{
    QList<quint32> crtcs;
    xcb_connection_t *c = X11Connection::connection();
    if (!c) {
        return crtcs;
    }
    // XRandR is asked about only once per object. The answer is cached in m_randr, which is
    // mutable so that const callers can fill it.
    if (m_randr < 0) {
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_randr_id);
        xcb_randr_query_version_reply_t *version =
            extension && extension->present
                ? xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr)
                : nullptr;
        // Per-CRTC gamma came with XRandR 1.2.
        m_randr = version && (version->major_version > 1 || version->minor_version >= 2) ? 1 : 0;
        std::free(version);
    }
    if (m_randr != 1) {
        return crtcs;
    }
    xcb_randr_get_screen_resources_current_reply_t *resources = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, rootWindow(c)), nullptr);
    if (!resources) {
        return crtcs;
    }
    const xcb_randr_crtc_t *all = xcb_randr_get_screen_resources_current_crtcs(resources);
    const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources);
    // Both questions for every CRTC go out before the first answer is read.
    QList<xcb_randr_get_crtc_info_cookie_t> infos;
    QList<xcb_randr_get_crtc_gamma_size_cookie_t> sizes;
    for (int i = 0; i < count; ++i) {
        infos.append(xcb_randr_get_crtc_info(c, all[i], resources->config_timestamp));
        sizes.append(xcb_randr_get_crtc_gamma_size(c, all[i]));
    }
    for (int i = 0; i < count; ++i) {
        xcb_randr_get_crtc_info_reply_t *info = xcb_randr_get_crtc_info_reply(c, infos.at(i), nullptr);
        xcb_randr_get_crtc_gamma_size_reply_t *size = xcb_randr_get_crtc_gamma_size_reply(c, sizes.at(i), nullptr);
        // Only CRTCs that drive an output: a disabled one shows nothing.
        if (info && info->mode != XCB_NONE && size && size->size > 0) {
            crtcs.append(all[i]);
        }
        std::free(info);
        std::free(size);
    }
    std::free(resources);
    return crtcs;
}

bool X11GammaRamps::readRamps(quint32 crtc, Ramps &ramps) const
{
    xcb_connection_t *c = X11Connection::connection();
    xcb_randr_get_crtc_gamma_reply_t *reply =
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr);
    // A reply with a size of 0 has no ramps to keep.
    if (!reply || reply->size == 0) {
        std::free(reply);
        return false;
    }
    const int size = reply->size;
    const auto copy = [size](const uint16_t *values) { return QList<quint16>(values, values + size); };
    ramps.red = copy(xcb_randr_get_crtc_gamma_red(reply));
    ramps.green = copy(xcb_randr_get_crtc_gamma_green(reply));
    ramps.blue = copy(xcb_randr_get_crtc_gamma_blue(reply));
    std::free(reply);
    return true;
}

bool X11GammaRamps::writeRamps(quint32 crtc, const Ramps &ramps) const
{
    xcb_connection_t *c = X11Connection::connection();
    // All three channels must be non-empty and as long as red.
    const auto size = static_cast<quint16>(ramps.red.size());
    if (!c || size == 0 || ramps.green.size() != size || ramps.blue.size() != size) {
        return false;
    }
    // Checked, so that a CRTC that went away meanwhile answers here rather than as a stray error event.
    xcb_generic_error_t *error =
        xcb_request_check(c, xcb_randr_set_crtc_gamma_checked(c, crtc, size, ramps.red.constData(),
                                                              ramps.green.constData(), ramps.blue.constData()));
    // A checked request waits for the server's answer, so each call costs a round trip.
    const bool ok = error == nullptr;
    std::free(error);
    return ok;
}

bool X11GammaRamps::apply(const Transfer &transfer)
{
    // Originals are taken only once per CRTC. A CRTC that first shows up in a later call, such as
    // a newly connected output, is added, and the state file is rewritten.
    const QList<quint32> crtcs = activeCrtcs();
    bool newOutput = false;
    for (quint32 crtc : crtcs) {
        if (m_found.contains(crtc)) {
            continue;
        }
        Ramps found;
        if (readRamps(crtc, found)) {
            m_found.insert(crtc, found);
            newOutput = true;
        }
    }
    // Saved before anything changes, so a crash from here on leaves what is needed to put the ramps back.
    if (newOutput) {
        save();
    }
    // With no active CRTC the result is false. Otherwise it is true only if every CRTC had
    // originals and accepted its write.
    bool all = !crtcs.isEmpty();
    for (quint32 crtc : crtcs) {
        const auto found = m_found.constFind(crtc);
        if (found == m_found.constEnd()) {
            all = false;
            continue;
        }
        const int size = static_cast<int>(found->red.size());
        // Each channel is built at this CRTC's own ramp length, from the transfer curve and that
        // CRTC's original ramp.
        const Ramps ramps{buildRamp(size, transfer.red, found->red), buildRamp(size, transfer.green, found->green),
                          buildRamp(size, transfer.blue, found->blue)};
        // writeRamps comes first, so later CRTCs are still written after one fails.
        all = writeRamps(crtc, ramps) && all;
    }
    return all;
}

void X11GammaRamps::restore()
{
    // Nothing was changed, so the state file is not touched either.
    if (m_found.isEmpty()) {
        return;
    }
    // Without a connection nothing can be written back, but the kept ramps and the file are still
    // dropped.
    if (X11Connection::connection()) {
        for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
            writeRamps(it.key(), it.value());
        }
        xcb_flush(X11Connection::connection());
    }
    m_found.clear();
    QFile::remove(m_stateFile);
}

void X11GammaRamps::save() const
{
    QJsonObject crtcs;
    for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
        crtcs.insert(QString::number(it.key()),
                     QString::fromLatin1(packRamps(it->red, it->green, it->blue).toBase64()));
    }
    // The pid lets a later start tell whether the writer of this file is still running.
    const QJsonObject root{{QStringLiteral("pid"), QCoreApplication::applicationPid()},
                           {QStringLiteral("crtcs"), crtcs}};
    QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so an
    // interrupted save leaves either the old file or none.
    QSaveFile file(m_stateFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void X11GammaRamps::restoreAfterCrash()
{
    QFile file(m_stateFile);
    if (!X11Connection::connection() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    // At most 1 MiB is read. Content that does not parse gives an empty object, so the pid is 0,
    // no CRTC is restored, and the file is removed.
    const QJsonObject root = QJsonDocument::fromJson(file.read(1 << 20)).object();
    file.close();
    // The writer is still running as this program, so the ramps are its own and its file stays.
    if (sameProgramRunning(root.value(QStringLiteral("pid")).toInteger())) {
        return;
    }
    const QJsonObject crtcs = root.value(QStringLiteral("crtcs")).toObject();
    for (auto it = crtcs.constBegin(); it != crtcs.constEnd(); ++it) {
        Ramps saved;
        Ramps current;
        bool ok = false;
        const quint32 crtc = it.key().toUInt(&ok);
        // Only onto a CRTC that is still there with ramps of the same size.
        if (ok &&
            unpackRamps(QByteArray::fromBase64(it.value().toString().toLatin1()), saved.red, saved.green, saved.blue) &&
            readRamps(crtc, current) && current.red.size() == saved.red.size()) {
            writeRamps(crtc, saved);
        }
    }
    // The file goes even when some entries were skipped, so the same stale ramps are not applied
    // on a later start.
    QFile::remove(m_stateFile);
}
