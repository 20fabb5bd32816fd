#pragma once

#include "state/AppAction.h"

#include <QObject>

class QAction;
class QIcon;
class QSystemTrayIcon;

// The notification-area icon with its menu. Exists only when the desktop has a system tray.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(const QIcon &icon, QObject *parent = nullptr);

    bool isVisible() const;
    void setProtectionEnabled(bool enabled);
    void setStartWithWindows(bool enabled);
    // "Resume" is offered only while paused; a pause may be lengthened or shortened at any time.
    void setPaused(bool paused);
    // The tooltip: the program's name, then a line on what comes next ("Next break in 12 min").
    void setStatusLine(const QString &line);
    // The entry that starts at login: "Start with Windows" on Windows.
    void setStartEntryText(const QString &text);
    void showMessage(const QString &title, const QString &text, int milliseconds);

    QSystemTrayIcon *icon() const { return m_icon; }
    QAction *protectionAction() const { return m_protectionAction; }
    QAction *startWithWindowsAction() const { return m_startAction; }
    QAction *resumeAction() const { return m_resumeAction; }
    QList<QAction *> pauseActions() const { return m_pauseActions; }

signals:
    void openRequested();
    void toggleProtectionRequested();
    void startWithWindowsToggled(bool enabled);
    void quitRequested();
    // A pause or its end.
    void actionRequested(const AppAction &action);
    void messageShown(const QString &title, const QString &text);

private:
    QSystemTrayIcon *m_icon;
    QAction *m_protectionAction;
    QAction *m_startAction;
    QList<QAction *> m_pauseActions;
    QAction *m_resumeAction;
};
