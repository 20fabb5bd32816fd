/*
 * Builds the Windows shortcuts tab. A Magic Window card and a Hotkeys card sit side by side, with
 * an application-rules table spanning both underneath. Switches, sliders, the placement list and
 * every hotkey field go through one PreferenceBinder. The toolbar colour and the rule list are
 * read and written through AppState, and showToolbarColor() and refreshRules() copy them into the
 * swatch and the table. Text prompts and the colour dialog sit behind replaceable function
 * members. Hotkey edits, key-capture changes and the Try again press are re-emitted as this tab's
 * own signals.
 */
#include "app/pages/protect/WindowsShortcutsTab.h"

#include "app/pages/ProtectPage.h"
#include "app/runtime/HotkeyActions.h"
#include "state/Preference.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/HotkeyEdit.h"
#include "ui/widgets/PreferenceBinder.h"
#include "ui/widgets/UiBuilders.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

WindowsShortcutsTab::WindowsShortcutsTab(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_binder(new PreferenceBinder(state, this))
{
    // Returns std::nullopt when the dialog is cancelled, and the typed text, possibly empty, when
    // OK is pressed; addRule() treats both nullopt and blank text as giving up.
    m_prompt = [this](const QString &title, const QString &label) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    // The default colour chooser is a modal QColorDialog opened on the current colour; an invalid
    // result means cancelled.
    m_chooseColor = [this](const QString &title, const QColor &current) {
        return QColorDialog::getColor(current, this, title);
    };
    QGridLayout *grid = ProtectPage::makeTabGrid(this);
    grid->addWidget(buildMagicWindowCard(), 0, 0);
    grid->addWidget(buildHotkeysCard(), 0, 1);
    // The rules card spans both columns of row 1, and row 2 takes the spare height.
    grid->addWidget(buildRulesCard(), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    // Only the parts outside the binder are drawn here; refresh() additionally asks the binder to
    // reload.
    refreshRules();
    showToolbarColor();
}

void WindowsShortcutsTab::refresh()
{
    m_binder->refresh();
    refreshRules();
    showToolbarColor();
}

HotkeyEdit *WindowsShortcutsTab::hotkeyField(const QString &label) const
{
    // A linear search over the fields in the order their rows were added, matching the accessible
    // name exactly. The first match wins, and nullptr means no field has that name.
    for (HotkeyEdit *field : m_hotkeyFields) {
        if (field->accessibleName() == label) {
            return field;
        }
    }
    return nullptr;
}

QWidget *WindowsShortcutsTab::buildMagicWindowCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(
        makeSectionHeader(card, tr("Magic Window"), tr("A small hover toolbar that appears over a window's title bar."),
                          {tr("When enabled, moving the mouse to the top of a window shows a compact toolbar."),
                           tr("Use it to switch to dark or grey mode and back without opening the main window."),
                           tr("Choose where the toolbar appears, how far it is offset, and how long it waits before "
                              "appearing.")}));
    auto *enabled = new QCheckBox(tr("Enable Magic Window"));
    layout->addWidget(enabled);
    m_binder->check(enabled, Pref::magicWindowEnabled);
    auto *hover = new QCheckBox(tr("Show Magic Toolbar on title-bar hover"));
    layout->addWidget(hover);
    m_binder->check(hover, Pref::magicToolbarShowOnHover);

    auto *colourRow = new QHBoxLayout;
    colourRow->setSpacing(10);
    colourRow->addWidget(makeLabel(tr("Magic Toolbar color:"), QStringLiteral("MutedText")));
    colourRow->addStretch(1);
    m_toolbarSwatch = new QPushButton;
    m_toolbarSwatch->setAccessibleName(tr("Magic Toolbar color"));
    m_toolbarSwatch->setFixedSize(28, 28);
    // Opens on the stored colour. A cancel leaves the colour and the swatch unchanged; otherwise
    // both are updated at once.
    connect(m_toolbarSwatch, &QPushButton::clicked, this, [this] {
        const QColor chosen = m_chooseColor(tr("Magic Toolbar color"), m_state.magicToolbarColor());
        if (chosen.isValid()) {
            m_state.setMagicToolbarColor(chosen);
            showToolbarColor();
        }
    });
    auto *reset = makeButton(tr("Reset"), QStringLiteral("SecondaryAction"));
    reset->setAccessibleName(tr("Reset toolbar color"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // Writes the fixed colour (120, 90, 255) straight to AppState and repaints the swatch.
        m_state.setMagicToolbarColor(QColor(120, 90, 255));
        showToolbarColor();
    });
    colourRow->addWidget(m_toolbarSwatch);
    colourRow->addWidget(reset);
    layout->addLayout(colourRow);

    auto *placement = new QComboBox;
    placement->setAccessibleName(tr("Placement:"));
    addLabelledRow(layout, tr("Placement:"), placement);
    m_binder->choice<QString>(placement, Pref::magicToolbarPlacement, {tr("Center"), tr("Left"), tr("Right")},
                              {QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")});
    const auto addSlider = [this, layout](const QString &label, const Preference<int> &preference, int low, int high) {
        const LabelledSlider row = addLabelledSlider(layout, label);
        // The range is set before binding because a QSlider starts at 0–99 and would clamp a 500
        // ms delay or any negative offset to that range.
        row.slider->setRange(low, high);
        m_binder->slider(row.slider, preference, row.value);
    };
    addSlider(tr("Position offset:"), Pref::magicToolbarOffset, -300, 300);
    addSlider(tr("Delay (ms):"), Pref::magicToolbarDelayMs, 0, 2000);
    // The two Magic Window mode shortcuts are ordinary hotkey rows and also go into
    // m_hotkeyFields.
    addHotkeyRow(layout, QStringLiteral("magicDarkMode"));
    addHotkeyRow(layout, QStringLiteral("magicGrayMode"));
    layout->addStretch(1);
    return card;
}

QWidget *WindowsShortcutsTab::buildHotkeysCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, tr("Hotkeys"), tr("Control the filter and focus mode with keyboard shortcuts that work in any app."),
        {tr("Click a field and press the keys you want - a single key such as F8, or a combination such "
            "as Ctrl+Alt+B."),
         tr("Press Esc on a field to remove its shortcut, or leave it empty to turn that shortcut off."),
         tr("Shortcuts work even when Glarewell is in the background, so you never have to switch "
            "windows.")}));
    // Each name is looked up in HotkeyActions, and a name it does not know gets no row, so the
    // card can show fewer than these twelve.
    const QStringList names = {
        QStringLiteral("increaseBrightness"), QStringLiteral("decreaseBrightness"), QStringLiteral("increaseColorTemp"),
        QStringLiteral("decreaseColorTemp"),  QStringLiteral("toggleProtection"),   QStringLiteral("toggleFocus"),
        QStringLiteral("focusRead"),          QStringLiteral("focusBlur"),          QStringLiteral("pause30Minutes"),
        QStringLiteral("pause1Hour"),         QStringLiteral("pauseUntilTomorrow"), QStringLiteral("resume")};
    for (const QString &name : names) {
        addHotkeyRow(layout, name);
    }
    // Shown only while another program holds a combination: which ones, and a way to try again.
    auto *refused = new QHBoxLayout;
    refused->setSpacing(10);
    m_refusedLine = makeLabel(QString(), QStringLiteral("MutedText"));
    m_refusedLine->setWordWrap(true);
    m_refusedLine->hide();
    // Starts hidden like the line beside it; pressing it only emits retryShortcutsRequested().
    m_retry = makeButton(tr("Try again"), QStringLiteral("SecondaryAction"));
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, &WindowsShortcutsTab::retryShortcutsRequested);
    refused->addWidget(m_refusedLine, 1);
    refused->addWidget(m_retry);
    layout->addLayout(refused);
    layout->addStretch(1);
    return card;
}

void WindowsShortcutsTab::showToolbarColor()
{
    // The colour goes into the style sheet as QColor::name(), a #rrggbb string, replacing the
    // swatch's earlier sheet.
    m_toolbarSwatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #888; border-radius: 4px;")
                                       .arg(m_state.magicToolbarColor().name()));
}

void WindowsShortcutsTab::setRefusedShortcuts(const QStringList &labels)
{
    // An empty list clears the text and hides both the line and Try again. Otherwise {"Toggle
    // focus", "Resume"} gives "Taken by another program: Toggle focus, Resume."
    m_refusedLine->setText(
        labels.isEmpty() ? QString() : tr("Taken by another program: %1.").arg(labels.join(QStringLiteral(", "))));
    m_refusedLine->setVisible(!labels.isEmpty());
    m_retry->setVisible(!labels.isEmpty());
}

void WindowsShortcutsTab::addHotkeyRow(QVBoxLayout *layout, const QString &actionName)
{
    // An unknown action name returns nullptr, and the row is skipped silently.
    const HotkeyActions::Action *action = HotkeyActions::action(actionName);
    if (!action) {
        return;
    }
    auto *field = new HotkeyEdit;
    field->setObjectName(QStringLiteral("FieldInput"));
    // Narrow enough that both cards fit side by side on a 1280-pixel laptop screen.
    field->setMinimumWidth(220);
    // The action's stored label is translated in the HotkeyActions context, passed as UTF-8.
    addLabelledRow(layout, HotkeyActions::tr(action->label.toUtf8().constData()), field);
    // Kept so hotkeyField() can find the field later by name.
    m_hotkeyFields.append(field);
    // action->combination is the preference bound to this field. Every field's callback emits the
    // same hotkeysEdited(), which does not say which action changed.
    m_binder->hotkey(field, action->combination, [this] { emit hotkeysEdited(); });
    // Whether the field is capturing keys is passed on as hotkeyCaptureChanged.
    connect(field, &HotkeyEdit::listeningChanged, this, &WindowsShortcutsTab::hotkeyCaptureChanged);
}

QWidget *WindowsShortcutsTab::buildRulesCard()
{
    QVBoxLayout *layout = makeCardLayout();
    GlassCard *card = makeCard(layout);
    layout->addWidget(makeSectionHeader(
        card, tr("Application Rules"), tr("Pause the filter or switch to a preset automatically for chosen programs."),
        {tr("Turn on \"Do not disturb when a full-screen app is active\" to stop reminders while you "
            "watch video or play a game."),
         tr("Add a rule to match a program by its .exe name (for example notepad.exe) and pick the mode "
            "to use for it.")}));

    auto *fullScreen = new QCheckBox(tr("Do not disturb when a full-screen app is active"));
    layout->addWidget(fullScreen);
    m_binder->check(fullScreen, Pref::fullScreenAutoPauseEnabled);
    auto *rules = new QCheckBox(tr("Enable custom rules (pause or switch mode per program)"));
    layout->addWidget(rules);
    m_binder->check(rules, Pref::appRulesEnabled);

    // Two columns, process and mode. Cells are never edited in place, and only one whole row can
    // be selected, which deleteSelectedRule() relies on.
    m_rules = new QTableWidget(0, 2);
    m_rules->setAccessibleName(tr("Application rules"));
    m_rules->setHorizontalHeaderLabels({tr("Program (exe name)"), tr("Mode")});
    m_rules->horizontalHeader()->setStretchLastSection(true);
    m_rules->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rules->setColumnWidth(0, 320);
    m_rules->verticalHeader()->setVisible(false);
    m_rules->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rules->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rules->setMinimumHeight(160);
    layout->addWidget(m_rules);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *add = makeButton(tr("Add"), QStringLiteral("SecondaryAction"));
    connect(add, &QPushButton::clicked, this, &WindowsShortcutsTab::addRule);
    auto *remove = makeButton(tr("Delete"), QStringLiteral("SecondaryAction"));
    connect(remove, &QPushButton::clicked, this, &WindowsShortcutsTab::deleteSelectedRule);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

void WindowsShortcutsTab::refreshRules()
{
    const QVariantList rules = m_state.appRules();
    // Rebuilt only when the list changed, so the selection survives unrelated refreshes.
    bool same = m_rules->rowCount() == rules.size();
    for (int row = 0; same && row < rules.size(); ++row) {
        const QVariantMap rule = rules.at(row).toMap();
        // Each row compared here was filled in both cells by the rebuild below, the only place
        // rows are added.
        same = m_rules->item(row, 0)->text() == rule.value(QStringLiteral("process")).toString() &&
               m_rules->item(row, 1)->text() == rule.value(QStringLiteral("mode")).toString();
    }
    if (same) {
        return;
    }
    // setRowCount grows or shrinks the table, then setItem replaces each cell, and the table
    // deletes any item it replaces.
    m_rules->setRowCount(static_cast<int>(rules.size()));
    for (int row = 0; row < rules.size(); ++row) {
        const QVariantMap rule = rules.at(row).toMap();
        m_rules->setItem(row, 0, new QTableWidgetItem(rule.value(QStringLiteral("process")).toString()));
        m_rules->setItem(row, 1, new QTableWidgetItem(rule.value(QStringLiteral("mode")).toString()));
    }
}

void WindowsShortcutsTab::addRule()
{
    const QString title = tr("Add rule");
    const std::optional<QString> process =
        m_prompt(title, tr("Program executable name (e.g. %1):").arg(m_exampleProgram));
    // The program name is trimmed and lowercased, so " Notepad.EXE " becomes "notepad.exe". A
    // cancel or a blank answer stops before the mode is asked for.
    const QString program = process ? process->trimmed().toLower() : QString();
    if (program.isEmpty()) {
        return;
    }
    const std::optional<QString> answer = m_prompt(title, tr("Mode (pause, Reading, Movie, Work, Sleep, "
                                                             "Relax, Dim):"));
    // The mode is only trimmed and keeps its case as typed: "Reading" stays "Reading".
    const QString mode = answer ? answer->trimmed() : QString();
    if (mode.isEmpty()) {
        return;
    }
    // The table is not touched here; it shows the new rule once refreshRules() runs.
    m_state.addAppRule(program, mode);
}

void WindowsShortcutsTab::deleteSelectedRule()
{
    const QList<QTableWidgetSelectionRange> ranges = m_rules->selectedRanges();
    if (ranges.isEmpty()) {
        return;
    }
    // With single selection there is at most one range. Its top row is the rule's index in
    // AppState, because refreshRules() writes the rules in list order.
    m_state.removeAppRule(ranges.first().topRow());
}
