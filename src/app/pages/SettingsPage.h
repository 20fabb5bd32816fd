#pragma once

#include "platform/DesktopSupport.h"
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
// performance switches, the cloud account, devices, updates, the reset of every preference and, where the platform
// describes it, what works on this desktop.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(AppState &state, const DesktopWording &wording = DesktopWording::windows(),
                          const DesktopSupport &desktop = {}, QWidget *parent = nullptr);
    void refreshFromState();

    QGridLayout *cardGrid() const { return m_grid; }
    QLabel *cloudStatusLabel() const { return m_cloudStatus; }
    QLabel *updateStatusLabel() const { return m_updateStatus; }
    QProgressBar *updateProgress() const { return m_updateProgress; }
    QPushButton *checkUpdatesButton() const { return m_checkUpdates; }
    // The "This desktop" card's grid (nothing where the platform describes no desktop): a row per service with its
    // name, its state and what to know about it.
    QGridLayout *desktopRows() const { return m_desktopRows; }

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
    GlassCard *createDesktopCard(const DesktopSupport &desktop);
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
    QGridLayout *m_desktopRows = nullptr;
};
