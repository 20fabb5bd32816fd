#pragma once

#include "platform/DesktopWording.h"

#include "ui/vision/VisionTest.h"

#include <QWidget>

class AppState;
class FilterTab;
class FocusVisionTab;
class RemindersTab;
class ScheduleTab;
class WindowsShortcutsTab;
class QGridLayout;
class QTabWidget;

// The Protect page: everything that protects the eyes while the user works, in five tabs. Each tab is a
// two-column grid of cards inside a scroll area.
class ProtectPage : public QWidget {
    Q_OBJECT

public:
    enum Tab { FilterTabIndex, RemindersTabIndex, FocusVisionTabIndex, ScheduleTabIndex, WindowsShortcutsTabIndex };

    explicit ProtectPage(AppState &state, const DesktopWording &wording = DesktopWording::windows(),
                         QWidget *parent = nullptr);

    // Writes the settings back into every control, calling no setter.
    void refreshFromState();

    QTabWidget *tabs() const { return m_tabs; }
    FilterTab *filterTab() const { return m_filterTab; }
    RemindersTab *remindersTab() const { return m_remindersTab; }
    FocusVisionTab *focusVisionTab() const { return m_focusVisionTab; }
    ScheduleTab *scheduleTab() const { return m_scheduleTab; }
    WindowsShortcutsTab *windowsShortcutsTab() const { return m_windowsShortcutsTab; }
    // The grid of a tab, for the cards that tab holds.
    QGridLayout *tabGrid(Tab tab) const;

    // A two-column grid page as every tab uses it (spacing 18, both columns stretch equally).
    static QGridLayout *makeTabGrid(QWidget *page);

signals:
    void testBreakReminderRequested();
    void toggleProtectionRequested();
    void previewRelaxReminderRequested();
    void visionTestRequested(VisionTest test);
    // A shortcut field stored a combination.
    void hotkeysEdited();
    // A shortcut field started or stopped listening for keys.
    void hotkeyCaptureChanged(bool listening);

private:
    QWidget *addTab(QWidget *page, const QString &title);

    AppState &m_state;
    QTabWidget *m_tabs = nullptr;
    FilterTab *m_filterTab = nullptr;
    RemindersTab *m_remindersTab = nullptr;
    FocusVisionTab *m_focusVisionTab = nullptr;
    ScheduleTab *m_scheduleTab = nullptr;
    WindowsShortcutsTab *m_windowsShortcutsTab = nullptr;
};
