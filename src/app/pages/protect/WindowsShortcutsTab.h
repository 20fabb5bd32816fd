#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class HotkeyEdit;
class PreferenceBinder;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// The "Windows & Shortcuts" tab of the Protect page: the system-wide shortcuts and the per-program rules of
// the filter. Every control is bound to its preference; refresh() writes the settings back without calling any.
// Controls are named (accessible name) after their label.
class WindowsShortcutsTab : public QWidget {
    Q_OBJECT

public:
    // Asks for one line of text (title, prompt); nothing when cancelled.
    using TextPrompt = std::function<std::optional<QString>(const QString &, const QString &)>;
    // Asks for a colour (title, current); an invalid colour when cancelled.
    using ColorChooser = std::function<QColor(const QString &, const QColor &)>;

    explicit WindowsShortcutsTab(AppState &state, QWidget *parent = nullptr);

    void refresh();
    void setTextPrompt(TextPrompt prompt) { m_prompt = std::move(prompt); }
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }
    QPushButton *toolbarSwatch() const { return m_toolbarSwatch; }
    // The program named in the Add prompt's example ("notepad.exe" on Windows).
    void setExampleProgram(const QString &program) { m_exampleProgram = program; }
    // The shortcuts whose combination another program holds, by label; the card says so and offers a retry.
    void setRefusedShortcuts(const QStringList &labels);
    QLabel *refusedLine() const { return m_refusedLine; }
    QPushButton *retryButton() const { return m_retry; }

    // "Add": asks for the program, then for the mode, and appends the rule when both are given.
    void addRule();
    // "Delete": removes the rule of the selected row, if one is selected.
    void deleteSelectedRule();

    QTableWidget *rulesTable() const { return m_rules; }
    // The shortcut field of an action, by its label ("Focus Read").
    HotkeyEdit *hotkeyField(const QString &label) const;

signals:
    // A shortcut field stored a combination: the shortcuts must be registered again.
    void hotkeysEdited();
    // A shortcut field started or stopped listening for keys.
    void hotkeyCaptureChanged(bool listening);
    // "Try again": the refused shortcuts should be registered once more.
    void retryShortcutsRequested();

private:
    QWidget *buildMagicWindowCard();
    QWidget *buildHotkeysCard();
    QWidget *buildRulesCard();
    void addHotkeyRow(QVBoxLayout *layout, const QString &actionName);
    void refreshRules();
    void showToolbarColor();

    AppState &m_state;
    PreferenceBinder *m_binder;
    TextPrompt m_prompt;
    QTableWidget *m_rules = nullptr;
    ColorChooser m_chooseColor;
    QPushButton *m_toolbarSwatch = nullptr;
    QString m_exampleProgram = QStringLiteral("notepad.exe");
    QLabel *m_refusedLine = nullptr;
    QPushButton *m_retry = nullptr;
    QList<HotkeyEdit *> m_hotkeyFields;
};
