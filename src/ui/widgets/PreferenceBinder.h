#pragma once

#include "state/Preference.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <type_traits>

class HotkeyEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTimeEdit;
class QWidget;

// Binds page controls to preferences, the one way every page does it. A bound control sets its preference
// through the AppState setter when the user changes it; refresh() writes the settings back into every control
// with its signals blocked, so nothing is written back. A control the user is editing (a field with the focus
// or with typed text not yet finished, a slider being dragged, an open list) is left alone until the edit ends.
// Number controls take their range from the preference table's limit unless one is given.
class PreferenceBinder : public QObject {
    Q_OBJECT

public:
    explicit PreferenceBinder(AppState &state, QObject *parent = nullptr);

    // A writer used instead of the setter, for preferences whose change does more than the setter.
    template <typename T> using Writer = std::function<void(const T &)>;

    QCheckBox *check(QCheckBox *box, const Preference<bool> &preference, Writer<bool> write = nullptr);
    QSpinBox *spin(QSpinBox *spin, const Preference<int> &preference, std::optional<IntRange> range = std::nullopt);
    // `valueLabel` shows the slider's value through `valueFormat` ("%1", "%1%").
    QSlider *slider(QSlider *slider, const Preference<int> &preference, QLabel *valueLabel = nullptr,
                    const QString &valueFormat = QStringLiteral("%1"));
    QTimeEdit *time(QTimeEdit *edit, const Preference<QTime> &preference);
    // Commits when the edit is finished (Return or leaving the field); pick() sets a chosen path at once.
    QLineEdit *path(QLineEdit *edit, const Preference<QString> &preference);
    void pick(QLineEdit *edit, const QString &chosen);
    // A captured combination, or its removal, goes to the setter; then `afterChange` runs.
    HotkeyEdit *hotkey(HotkeyEdit *field, const Preference<QString> &preference,
                       std::function<void()> afterChange = nullptr);
    // Offers `texts` for `values`. A stored value the list does not offer (set elsewhere) is shown as an extra
    // entry, described by `describe` (by default its text).
    template <typename T>
    QComboBox *choice(QComboBox *combo, const Preference<T> &preference, const QStringList &texts,
                      const QList<T> &values, std::function<QString(const std::common_type_t<T> &)> describe = nullptr);

    // Writes every bound setting into its control, skipping controls the user is editing.
    void refresh();
    // Whether the user is in the middle of changing the control.
    static bool isEditing(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(QWidget *control, std::function<void()> show);
    QComboBox *bindChoice(QComboBox *combo, const QStringList &texts, const QVariantList &values,
                          std::function<QVariant()> read, std::function<void(const QVariant &)> write,
                          std::function<QString(const QVariant &)> describe);

    AppState &m_state;
    QList<QWidget *> m_controls;
    QHash<QObject *, std::function<void()>> m_show; // writes the setting into the control
    QHash<QObject *, std::function<void(const QString &)>> m_commitPath;
};

template <typename T>
QComboBox *PreferenceBinder::choice(QComboBox *combo, const Preference<T> &preference, const QStringList &texts,
                                    const QList<T> &values,
                                    std::function<QString(const std::common_type_t<T> &)> describe)
{
    QVariantList stored;
    for (const T &value : values) {
        stored.append(QVariant::fromValue(value));
    }
    const auto get = preference.get;
    const auto set = preference.set;
    return bindChoice(
        combo, texts, stored, [this, get] { return QVariant::fromValue((m_state.*get)()); },
        [this, set](const QVariant &value) { (m_state.*set)(value.value<T>()); },
        [describe](const QVariant &value) { return describe ? describe(value.value<T>()) : value.toString(); });
}
