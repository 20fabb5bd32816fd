/*
 * Each bind method connects a control's change signal to an AppState setter, called through the
 * member-function pointer held by the Preference. It also registers, through add(), a show closure
 * that writes the stored value into the control, and add() runs that closure once at once.
 * refresh() runs every show closure except for controls that isEditing() reports busy. The event
 * filter catches FocusOut, so a control skipped during an edit catches up when the user leaves it.
 * Show closures block the control's signals, so writing a stored value does not loop back into the
 * setter.
 */
#include "ui/widgets/PreferenceBinder.h"

#include "ui/widgets/HotkeyEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

// Leaves an equal text alone, so the cursor and selection stay where they are.
void showText(QLineEdit *edit, const QString &stored)
{
    if (edit->text() != stored) {
        // Blocking the signals keeps a refresh from reaching anything connected to the field's
        // text signals.
        const QSignalBlocker blocker(edit);
        edit->setText(stored);
    }
}

} // namespace

PreferenceBinder::PreferenceBinder(AppState &state, QObject *parent) : QObject(parent), m_state(state) {}

void PreferenceBinder::add(QWidget *control, std::function<void()> show)
{
    m_controls.append(control);
    m_show.insert(control, std::move(show));
    // Whatever changed while the user was editing shows once the edit ends.
    control->installEventFilter(this);
    // The lambda uses the pointer only as a key and never dereferences it, so it can run after the
    // widget is gone; afterwards refresh() no longer reaches the control.
    connect(control, &QObject::destroyed, this, [this, control] {
        m_controls.removeAll(control);
        m_show.remove(control);
        m_commitPath.remove(control);
    });
    // The control starts out showing the stored value.
    m_show.value(control)();
}

bool PreferenceBinder::isEditing(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
        // isModified() covers text that has been typed but not committed yet; the commit closure
        // in path() clears it.
        return edit->hasFocus() || edit->isModified();
    }
    // Covers QSpinBox and QTimeEdit, which both derive from QAbstractSpinBox.
    if (qobject_cast<const QAbstractSpinBox *>(control)) {
        return control->hasFocus();
    }
    if (const auto *slider = qobject_cast<const QSlider *>(control)) {
        return slider->isSliderDown();
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
        // A combo box counts as being edited while its popup list is open.
        return combo->view() && combo->view()->isVisible();
    }
    return false;
}

void PreferenceBinder::refresh()
{
    for (QWidget *control : std::as_const(m_controls)) {
        if (!isEditing(control)) {
            m_show.value(control)();
        }
    }
}

bool PreferenceBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *control = static_cast<QWidget *>(watched);
        // Leaving a field finishes its edit first (editingFinished comes after this event).
        if (auto *edit = qobject_cast<QLineEdit *>(control); edit && edit->isModified()) {
            return false;
        }
        // The value is empty for an object whose entries were removed, so the check keeps an empty
        // function from being called.
        if (const auto show = m_show.value(watched); show && !isEditing(control)) {
            show();
        }
    }
    return false;
}

QCheckBox *PreferenceBinder::check(QCheckBox *box, const Preference<bool> &preference, Writer<bool> write)
{
    const auto set = preference.set;
    const auto get = preference.get;
    if (!write) {
        // Without a writer, the preference's setter is called directly.
        write = [this, set](const bool &on) { (m_state.*set)(on); };
    }
    // toggled also fires on programmatic changes, but the show closure blocks the box's signals,
    // so only user changes reach the writer.
    connect(box, &QCheckBox::toggled, this, [write](bool on) { write(on); });
    add(box, [this, box, get] {
        const QSignalBlocker blocker(box);
        box->setChecked((m_state.*get)());
    });
    return box;
}

QSpinBox *PreferenceBinder::spin(QSpinBox *spin, const Preference<int> &preference, std::optional<IntRange> range)
{
    // A given range takes precedence over the preference's range; with neither, the spin box keeps
    // its own range.
    if (const std::optional<IntRange> r = range ? range : preference.range) {
        spin->setRange(r->low, r->high);
    }
    const auto set = preference.set;
    const auto get = preference.get;
    // valueChanged fires on every step, so every intermediate value is written.
    connect(spin, &QSpinBox::valueChanged, this, [this, set](int value) { (m_state.*set)(value); });
    add(spin, [this, spin, get] {
        const QSignalBlocker blocker(spin);
        spin->setValue((m_state.*get)());
    });
    return spin;
}

QSlider *PreferenceBinder::slider(QSlider *slider, const Preference<int> &preference, QLabel *valueLabel,
                                  const QString &valueFormat)
{
    if (preference.range) {
        slider->setRange(preference.range->low, preference.range->high);
    }
    const auto set = preference.set;
    const auto get = preference.get;
    // For example, the format "%1%" with the value 40 shows "40%".
    const auto showValue = [valueLabel, valueFormat](int value) {
        if (valueLabel) {
            valueLabel->setText(valueFormat.arg(value));
        }
    };
    connect(slider, &QSlider::valueChanged, this, [this, set, showValue](int value) {
        showValue(value);
        (m_state.*set)(value);
    });
    add(slider, [this, slider, get, showValue] {
        const QSignalBlocker blocker(slider);
        // Showing slider->value() rather than the stored value means a stored 150 on a 0..100
        // slider shows as the clamped 100.
        slider->setValue((m_state.*get)());
        showValue(slider->value());
    });
    return slider;
}

QTimeEdit *PreferenceBinder::time(QTimeEdit *edit, const Preference<QTime> &preference)
{
    const auto set = preference.set;
    const auto get = preference.get;
    connect(edit, &QTimeEdit::timeChanged, this, [this, set](QTime value) { (m_state.*set)(value); });
    add(edit, [this, edit, get] {
        const QSignalBlocker blocker(edit);
        edit->setTime((m_state.*get)());
    });
    return edit;
}

QLineEdit *PreferenceBinder::path(QLineEdit *edit, const Preference<QString> &preference)
{
    const auto set = preference.set;
    const auto get = preference.get;
    // One closure per edit, shared by editingFinished and pick().
    m_commitPath.insert(edit, [this, edit, set](const QString &text) {
        edit->setModified(false); // finished: refreshes may show the stored value again
        (m_state.*set)(text);
    });
    // editingFinished fires on Return or when the field loses focus; the closure is looked up each
    // time.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { m_commitPath.value(edit)(edit->text()); });
    add(edit, [this, edit, get] { showText(edit, (m_state.*get)()); });
    return edit;
}

void PreferenceBinder::pick(QLineEdit *edit, const QString &chosen)
{
    // Only edits bound with path() have a commit closure; pick() ignores any other edit.
    if (const auto commit = m_commitPath.value(edit)) {
        edit->setText(chosen);
        commit(chosen);
    }
}

HotkeyEdit *PreferenceBinder::hotkey(HotkeyEdit *field, const Preference<QString> &preference,
                                     std::function<void()> afterChange)
{
    const auto set = preference.set;
    const auto get = preference.get;
    // HotkeyEdit reports through this callback rather than a signal, for every capture and
    // removal; the setter runs before afterChange.
    field->setChangeCallback([this, set, afterChange](const QString &text) {
        (m_state.*set)(text);
        if (afterChange) {
            afterChange();
        }
    });
    // A field that has the focus is listening for keys, so a refresh leaves it alone until it lets go.
    add(field, [this, field, get] { showText(field, (m_state.*get)()); });
    return field;
}

QComboBox *PreferenceBinder::bindChoice(QComboBox *combo, const QStringList &texts, const QVariantList &values,
                                        std::function<QVariant()> read, std::function<void(const QVariant &)> write,
                                        std::function<QString(const QVariant &)> describe)
{
    for (int i = 0; i < texts.size(); ++i) {
        // value(i) yields an empty QVariant when values is shorter than texts.
        combo->addItem(texts.at(i), values.value(i));
    }
    // activated fires only on user choice, not on setCurrentIndex.
    connect(combo, &QComboBox::activated, this, [combo, write](int index) { write(combo->itemData(index)); });
    // The first `offered` items are the fixed list; any item after them is the extra entry for an
    // unoffered value.
    const auto offered = static_cast<int>(texts.size());
    add(combo, [combo, read, describe, offered] {
        const QSignalBlocker blocker(combo);
        const QVariant value = read();
        int index = combo->findData(value);
        // Example: with three offered items and an unoffered stored value, the list grows to four
        // and index 3 is selected. A value that matches the earlier extra entry has it removed and
        // added again, so at most one extra entry remains.
        if (index < 0 || index >= offered) {
            // A value set elsewhere (cloud, older version) that the list does not offer: show it as it is.
            while (combo->count() > offered) {
                combo->removeItem(combo->count() - 1);
            }
            combo->addItem(describe(value), value);
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
    });
    return combo;
}
