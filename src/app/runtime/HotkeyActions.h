#pragma once

#include "state/Preference.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class AppState;
class GlobalHotkeys;

// The actions that system-wide shortcuts drive and their registration with the platform. Only combinations
// the system accepted are kept in the registered table; a refused one leaves its action without a shortcut and
// the others unaffected. Registrations live until the program quits, whether or not its window is shown.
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

    HotkeyActions(AppState &state, GlobalHotkeys &hotkeys, QObject *parent = nullptr);

    // Brings the registrations in line with the settings, action by action: only an action whose combination
    // changed is released and registered again. A combination the system refused is not tried again until its
    // text changes or retryRefused() asks for it, and the others are never dropped and taken again meanwhile.
    void registerHotkeys();
    // Releases every registration (the program quits).
    void unregisterHotkeys();
    // Tries the refused combinations once more (their owner may have let go of them).
    void retryRefused();
    // Id to action name of the registrations the system accepted.
    const QHash<int, QString> &registered() const { return m_registered; }
    // Labels of the actions whose combination the system refused, in registration order.
    QStringList refusedLabels() const;

    // While a shortcut field listens for keys, nothing is registered, so the field can record a combination
    // that is bound already; registering resumes when it stops listening.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    // Carries out an action as one change of the settings; false for an unknown name.
    bool trigger(const QString &name);

signals:
    // The set of accepted or refused registrations changed.
    void registrationsChanged();

private:
    void onActivated(int id);
    // Releases the action's registration, then registers the combination when it names a key.
    void take(const Action &entry, const QString &combination);

    AppState &m_state;
    GlobalHotkeys &m_hotkeys;
    QHash<int, QString> m_registered;
    QHash<int, QString> m_attempted; // id to the combination last tried, accepted or not
    bool m_suspended = false;
};
