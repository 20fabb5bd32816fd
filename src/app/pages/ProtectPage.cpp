/*
 * Builds the Protect page: a header above a tab widget with five tabs, each built on the same
 * AppState. addTab() wraps every tab in a scroll area before adding it, and tabGrid() looks
 * through that wrapper to reach a tab's grid layout. Tab signals are forwarded as the page's own
 * signals, so the owner connects only to ProtectPage. refreshFromState() hands the refresh to each
 * tab in turn.
 */
#include "app/pages/ProtectPage.h"

#include "app/pages/protect/FilterTab.h"
#include "app/pages/protect/FocusVisionTab.h"
#include "app/pages/protect/RemindersTab.h"
#include "app/pages/protect/ScheduleTab.h"
#include "app/pages/protect/WindowsShortcutsTab.h"
#include "ui/widgets/UiBuilders.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Below this the page frame scrolls instead, so that a tab never shrinks to nothing.
constexpr int kMinimumTabsHeight = 260;

} // namespace

ProtectPage::ProtectPage(AppState &state, const DesktopWording &wording, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Protect"), tr("Ported from the Android Protect tab: filter controls, mode "
                                                       "palette, reminders, and vision tools.")));
    m_tabs = new QTabWidget;
    // Each tab scrolls by itself, so the tabs take whatever height the page has rather than asking for their
    // content's height, which would make the page frame scroll as well.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // With the Ignored vertical policy, this minimum is the only height the tabs insist on.
    m_tabs->setMinimumHeight(kMinimumTabsHeight);
    layout->addWidget(m_tabs, 1);

    // Tabs are added in a fixed order, and tabGrid() relies on that order for its indices.
    m_filterTab = new FilterTab(m_state);
    connect(m_filterTab, &FilterTab::testBreakReminderRequested, this, &ProtectPage::testBreakReminderRequested);
    connect(m_filterTab, &FilterTab::toggleProtectionRequested, this, &ProtectPage::toggleProtectionRequested);
    addTab(m_filterTab, tr("Filter"));

    m_remindersTab = new RemindersTab(m_state, wording);
    connect(m_remindersTab, &RemindersTab::previewRequested, this, &ProtectPage::previewRelaxReminderRequested);
    addTab(m_remindersTab, tr("Reminders"));

    m_focusVisionTab = new FocusVisionTab(m_state);
    connect(m_focusVisionTab, &FocusVisionTab::visionTestRequested, this, &ProtectPage::visionTestRequested);
    addTab(m_focusVisionTab, tr("Focus & Vision"));

    m_scheduleTab = new ScheduleTab(m_state, wording);
    addTab(m_scheduleTab, tr("Schedule"));

    m_windowsShortcutsTab = new WindowsShortcutsTab(m_state);
    connect(m_windowsShortcutsTab, &WindowsShortcutsTab::hotkeysEdited, this, &ProtectPage::hotkeysEdited);
    connect(m_windowsShortcutsTab, &WindowsShortcutsTab::hotkeyCaptureChanged, this,
            &ProtectPage::hotkeyCaptureChanged);
    addTab(m_windowsShortcutsTab, tr("Windows & Shortcuts"));
}

// The grid is installed as the page's layout, with two equal-width columns; tabGrid() expects to
// find a QGridLayout there.
QGridLayout *ProtectPage::makeTabGrid(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setSpacing(18);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

QWidget *ProtectPage::addTab(QWidget *page, const QString &title)
{
    QScrollArea *wrapped = wrapPage(page);
    // A single "&" in a tab title would mark a shortcut letter instead of showing.
    m_tabs->addTab(wrapped, QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    return wrapped;
}

QGridLayout *ProtectPage::tabGrid(Tab tab) const
{
    // The Tab value is used directly as the tab index, so it must follow the order of the addTab
    // calls in the constructor.
    auto *scroll = qobject_cast<QScrollArea *>(m_tabs->widget(tab));
    if (!scroll || !scroll->widget()) {
        // Null for an index with no tab or a scroll area without a page.
        return nullptr;
    }
    // The cast also gives null when the page's layout is not a grid.
    return qobject_cast<QGridLayout *>(scroll->widget()->layout());
}

// Each tab re-reads the shared AppState in turn; the filter tab's method is named
// refreshFromState, and the others are named refresh.
void ProtectPage::refreshFromState()
{
    m_filterTab->refreshFromState();
    m_remindersTab->refresh();
    m_scheduleTab->refresh();
    m_focusVisionTab->refresh();
    m_windowsShortcutsTab->refresh();
}
