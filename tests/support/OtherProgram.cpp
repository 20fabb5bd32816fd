/*
 * Drives an external helper tool as a child process. Its stdout is read line by line and its
 * stderr goes to the test's own. Each of `showWindow` and `grab` starts the tool in one mode and
 * reads its first output line as the result. `send` writes newline-terminated commands to its
 * stdin. The destructor ends the tool gently and kills it if it lingers.
 */
#include "OtherProgram.h"

namespace {

// Limits both start-up and each wait for a line of output.
constexpr int kStartMs = 10000;

} // namespace

OtherProgram::OtherProgram(const QString &toolPath) : m_tool(toolPath)
{
    // Forwarding stderr keeps the tool's diagnostics visible without mixing them into the lines
    // parsed from stdout.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

OtherProgram::~OtherProgram()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    // Closing stdin lets the tool finish by itself. Only if it is still running after 3 seconds is
    // it killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        kill();
    }
}

QString OtherProgram::readLine()
{
    // Waits until a whole line is buffered. If no data comes within the limit, the result is an
    // empty string.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kStartMs)) {
            return {};
        }
    }
    return QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

bool OtherProgram::showWindow(const QStringList &options)
{
    m_process.start(m_tool, QStringList{QStringLiteral("window")} + options);
    if (!m_process.waitForStarted(kStartMs)) {
        return false;
    }
    bool ok = false;
    // The first line must be a non-zero window number. A timeout gives an empty line, which fails
    // the conversion.
    m_window = readLine().toUInt(&ok);
    return ok && m_window != 0;
}

QString OtherProgram::grab(const QString &keysym, const QString &modifiers)
{
    // The result is the tool's first output line, such as "grabbed" or "refused".
    m_process.start(m_tool, {QStringLiteral("grab"), keysym, modifiers});
    if (!m_process.waitForStarted(kStartMs)) {
        return {};
    }
    return readLine();
}

void OtherProgram::send(const QByteArray &command)
{
    // The tool reads newline-terminated commands, so one is appended. The write is flushed for up
    // to a second before returning.
    m_process.write(command + '\n');
    m_process.waitForBytesWritten(1000);
}

void OtherProgram::kill()
{
    m_process.kill();
    m_process.waitForFinished(3000);
}
