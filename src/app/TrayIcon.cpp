/*
 * Wraps a system tray icon and its context menu, turning menu choices and icon clicks into signals
 * for the owner. The owner pushes state back through the setters. The two checkable entries are
 * updated with their signals blocked, so a programmatic update is never reported back as a user
 * request. The menu has no widget parent; it is tied to this object's lifetime instead.
 */
#include "app/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(const QIcon &icon, QObject *parent) : QObject(parent), m_icon(new QSystemTrayIcon(icon, this))
{
    m_icon->setToolTip(QStringLiteral("Glarewell"));

    // The menu has no parent widget; the tray icon keeps it alive for its own lifetime.
    auto *menu = new QMenu;
    // Deleting the menu when this object is destroyed is what frees it.
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    menu->addAction(tr("Open Glarewell"), this, &TrayIcon::openRequested);

    m_protectionAction = menu->addAction(tr("Enable Protection"));
    m_protectionAction->setCheckable(true);
    // Connected to triggered, which fires only on user activation, so setChecked alone does not
    // report a request.
    connect(m_protectionAction, &QAction::triggered, this, &TrayIcon::toggleProtectionRequested);

    menu->addSeparator();
    const struct {
        QString text;
        AppAction::Kind kind;
    } pauses[] = {{tr("Pause for 30 minutes"), AppAction::Kind::Pause30Minutes},
                  {tr("Pause for 1 hour"), AppAction::Kind::Pause1Hour},
                  {tr("Pause until tomorrow"), AppAction::Kind::PauseUntilTomorrow}};
    for (const auto &pause : pauses) {
        // The kind is copied so that each lambda holds a value; the local array is gone once the
        // constructor returns.
        const AppAction::Kind kind = pause.kind;
        m_pauseActions.append(
            menu->addAction(pause.text, this, [this, kind] { emit actionRequested(AppAction{kind}); }));
    }
    m_resumeAction =
        menu->addAction(tr("Resume"), this, [this] { emit actionRequested(AppAction{AppAction::Kind::Resume}); });
    // Stays disabled until setPaused(true).
    m_resumeAction->setEnabled(false);
    menu->addSeparator();

    m_startAction = menu->addAction(tr("Start with Windows"));
    m_startAction->setCheckable(true);
    // toggled also fires on setChecked, so setStartWithWindows must block signals to avoid echoing
    // its own update.
    connect(m_startAction, &QAction::toggled, this, &TrayIcon::startWithWindowsToggled);

    menu->addSeparator();
    menu->addAction(tr("Quit"), this, &TrayIcon::quitRequested);
    m_icon->setContextMenu(menu);

    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Single and double clicks open the window; the context-menu and middle-click reasons do
        // nothing here.
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
            emit openRequested();
        }
    });
    m_icon->setVisible(true);
}

bool TrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

void TrayIcon::setProtectionEnabled(bool enabled)
{
    // Blocked so that the owner's update does not turn back into a toggle request.
    const QSignalBlocker blocker(m_protectionAction);
    m_protectionAction->setChecked(enabled);
    m_protectionAction->setText(enabled ? tr("Disable Protection") : tr("Enable Protection"));
}

void TrayIcon::setStartWithWindows(bool enabled)
{
    const QSignalBlocker blocker(m_startAction);
    m_startAction->setChecked(enabled);
}

void TrayIcon::setPaused(bool paused)
{
    m_resumeAction->setEnabled(paused);
}

void TrayIcon::setStatusLine(const QString &line)
{
    const QString name = QStringLiteral("Glarewell");
    const QString tip = line.isEmpty() ? name : name + QLatin1Char('\n') + line;
    // The tooltip is set only when it changes; an empty line leaves the name alone, while "Next
    // break in 12 min" becomes a second line under it.
    if (m_icon->toolTip() != tip) {
        m_icon->setToolTip(tip);
    }
}

void TrayIcon::setStartEntryText(const QString &text)
{
    m_startAction->setText(text);
}

void TrayIcon::showMessage(const QString &title, const QString &text, int milliseconds)
{
    m_icon->showMessage(title, text, QSystemTrayIcon::Information, milliseconds);
    // Emitted after the balloon is requested, carrying the same title and text.
    emit messageShown(title, text);
}
