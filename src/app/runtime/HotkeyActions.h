#pragma once

#include "state/Preference.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class AppState;
class GlobalHotkeys;

// The ten actions that system-wide shortcuts drive, their registration with the platform and what each does.
// Only combinations the system accepted are kept in the registered table; a refused one leaves its action
// without a shortcut and the others unaffected.
class HotkeyActions : public QObject {
    Q_OBJECT

public:
    struct Action {
        int id;
        QString name;
        QString label;                   // the field's label on the Protect page
        Preference<QString> combination; // where its combination is kept
    };
    // The actions in registration order.
    static const QList<Action> &actions();
    static const Action *action(const QString &name);

    static constexpr int kBrightnessStep = 5;
    static constexpr int kColorTempStep = 5;

    HotkeyActions(AppState &state, GlobalHotkeys &hotkeys, QObject *parent = nullptr);

    // Drops every registration, then registers each action that has a combination the key of which is known.
    // When the same combinations are all registered already, nothing needs doing and nothing is touched.
    void registerHotkeys();
    void unregisterHotkeys();
    // Id to action name of the registrations the system accepted.
    const QHash<int, QString> &registered() const { return m_registered; }

    // While a shortcut field listens for keys, nothing is registered, so the field can record a combination
    // that is bound already; registering resumes when it stops listening.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    // Carries out an action; false for an unknown name.
    bool trigger(const QString &name);

signals:
    // An action changed settings (the main window applies them through the settings' own change signal).
    void runtimeStateNeeded();

private:
    void onActivated(int id);
    void toggleFocusMode(const QString &mode);

    AppState &m_state;
    GlobalHotkeys &m_hotkeys;
    QHash<int, QString> m_registered;
    QHash<int, QString> m_combinations; // id to combination of every registration that was accepted
    bool m_suspended = false;
};
