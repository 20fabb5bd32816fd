#pragma once

#include "platform/DesktopWording.h"

#include <QWidget>

class AppState;
class GlassCard;
class PreferenceBinder;
class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// Desktop preferences in a two-column grid of cards: the summary with the background start, the smart
// performance switches, the cloud account, devices, updates and the reset of every preference.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(AppState &state, const DesktopWording &wording = DesktopWording::windows(),
                          QWidget *parent = nullptr);
    void refreshFromState();

    QGridLayout *cardGrid() const { return m_grid; }
    QLabel *cloudStatusLabel() const { return m_cloudStatus; }
    QLabel *updateStatusLabel() const { return m_updateStatus; }
    QProgressBar *updateProgress() const { return m_updateProgress; }
    QPushButton *checkUpdatesButton() const { return m_checkUpdates; }

signals:
    void startWithWindowsToggled(bool enabled);
    void manageProfileRequested();
    void openDevicesRequested();
    void checkForUpdatesRequested();
    // Every preference is back at its default (after the user confirmed it).
    void settingsReset();

private:
    GlassCard *createSummaryCard();
    GlassCard *createPerformanceCard();
    GlassCard *createCloudCard();
    GlassCard *createDevicesCard();
    GlassCard *createUpdatesCard();
    GlassCard *createResetCard();
    void confirmReset();

    AppState &m_state;
    DesktopWording m_wording;
    PreferenceBinder *m_binder;
    QGridLayout *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_reminderSummary = nullptr;
    QLabel *m_cloudStatus = nullptr;
    QLabel *m_updateStatus = nullptr;
    QProgressBar *m_updateProgress = nullptr;
    QPushButton *m_checkUpdates = nullptr;
};
