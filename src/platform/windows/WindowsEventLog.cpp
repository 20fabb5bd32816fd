/*
 * Runs a query against one event log channel, pulls the matching events in batches of 16, renders
 * each as XML and keeps those that EventLogXml::parseEvent accepts. EventHandle closes the query
 * and each event handle however the function leaves. m_problem is cleared per query and holds the
 * text of the last failing call, so an empty list with no problem means nothing matched.
 */
#include "platform/windows/WindowsEventLog.h"

#include "platform/EventLogXml.h"

#include <vector>
#include <windows.h>

// After windows.h, whose types it uses.
#include <winevt.h>

namespace {

// Closes an event or query handle on every path.
struct EventHandle {
    EVT_HANDLE handle = nullptr;
    ~EventHandle()
    {
        if (handle) {
            EvtClose(handle);
        }
    }
};

QString renderXml(EVT_HANDLE event)
{
    DWORD used = 0;
    DWORD properties = 0;
    // Asked with no buffer first, for the size.
    if (EvtRender(nullptr, event, EvtRenderEventXml, 0, nullptr, &used, &properties) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER || used == 0) {
        return {};
    }
    // used is in bytes; one extra wide character keeps a terminating null for fromWCharArray: 200
    // bytes give a buffer of 101 characters.
    std::vector<wchar_t> buffer(used / sizeof(wchar_t) + 1, L'\0');
    if (!EvtRender(nullptr, event, EvtRenderEventXml, static_cast<DWORD>(buffer.size() * sizeof(wchar_t)),
                   buffer.data(), &used, &properties)) {
        return {};
    }
    return QString::fromWCharArray(buffer.data());
}

QString lastErrorText(const char *what)
{
    return QStringLiteral("%1 failed with error %2").arg(QLatin1String(what)).arg(GetLastError());
}

} // namespace

QList<TimedEvent> WindowsEventLog::queryEventLog(const QString &channel, const QString &query)
{
    m_problem.clear();
    EventHandle results;
    results.handle = EvtQuery(nullptr, reinterpret_cast<const wchar_t *>(channel.utf16()),
                              reinterpret_cast<const wchar_t *>(query.utf16()), EvtQueryChannelPath);
    if (!results.handle) {
        m_problem = lastErrorText("EvtQuery");
        return {};
    }
    QList<TimedEvent> events;
    for (;;) {
        EVT_HANDLE batch[16] = {};
        DWORD returned = 0;
        // Each call waits up to 5000 ms; ERROR_NO_MORE_ITEMS ends the loop normally, any other
        // error ends it with the events gathered so far.
        if (!EvtNext(results.handle, 16, batch, 5000, 0, &returned)) {
            if (GetLastError() != ERROR_NO_MORE_ITEMS) {
                m_problem = lastErrorText("EvtNext");
            }
            break;
        }
        for (DWORD i = 0; i < returned; ++i) {
            EventHandle event;
            // Wrapping each handle at once closes it even when rendering or parsing fails.
            event.handle = batch[i];
            if (const auto parsed = EventLogXml::parseEvent(renderXml(event.handle))) {
                events.append(*parsed);
            }
        }
    }
    return events;
}
