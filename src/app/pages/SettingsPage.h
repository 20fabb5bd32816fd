#pragma once

#include <QWidget>

class AppState;
class PreferenceBinder;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Desktop preferences: summary, background start, smart performance switches, devices, updates and reset.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(AppState &state, QWidget *parent = nullptr);
    void refreshFromState();

    QLabel *updateStatusLabel() const { return m_updateStatus; }
    QProgressBar *updateProgress() const { return m_updateProgress; }
    QPushButton *checkUpdatesButton() const { return m_checkUpdates; }

signals:
    void startWithWindowsToggled(bool enabled);
    void openDevicesRequested();
    void checkForUpdatesRequested();

private:
    void confirmReset();

    AppState &m_state;
    PreferenceBinder *m_binder;
    QLabel *m_summary = nullptr;
    QLabel *m_reminderSummary = nullptr;
    QLabel *m_updateStatus = nullptr;
    QProgressBar *m_updateProgress = nullptr;
    QPushButton *m_checkUpdates = nullptr;
};
