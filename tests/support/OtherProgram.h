#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another program on the test's X display (the x11_client tool): a window that can be activated and made
// full screen, or a key grab held by a client other than the one under test.
class OtherProgram {
public:
    explicit OtherProgram(const QString &toolPath);
    ~OtherProgram();
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Maps a window (options as the tool takes them) and waits until it is shown; false when that failed.
    bool showWindow(const QStringList &options = {});
    // Grabs a combination ("k", "control+mod1"); answers "grabbed", "refused" or an empty text on failure.
    QString grab(const QString &keysym, const QString &modifiers);
    // One command to a window ("activate", "fullscreen on", "fullscreen off").
    void send(const QByteArray &command);
    // Ends the program at once, as a crash or kill would.
    void kill();

    quint32 windowId() const { return m_window; }
    qint64 processId() const { return m_process.processId(); }

private:
    QString readLine();

    QString m_tool;
    QProcess m_process;
    quint32 m_window = 0;
};
