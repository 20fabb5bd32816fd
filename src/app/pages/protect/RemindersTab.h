#pragma once

#include "platform/DesktopWording.h"
#include "state/Preference.h"

#include <QWidget>
#include <functional>

class PreferenceBinder;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLayout;
class QVBoxLayout;

// The "Reminders" tab of the Protect page: the relax-eyes reminder and its break screen, how breaks are
// announced, and the desktop mini window. Every control is bound to its preference; refresh() writes the
// settings back without touching a control the user is editing. Rows are named (accessible name) after their
// label.
class RemindersTab : public QWidget {
    Q_OBJECT

public:
    // Choosers for a file (title, filter) and a folder (title); empty text means cancelled.
    using FileChooser = std::function<QString(const QString &, const QString &)>;
    using FolderChooser = std::function<QString(const QString &)>;

    explicit RemindersTab(AppState &state, const DesktopWording &wording = DesktopWording::windows(),
                          QWidget *parent = nullptr);

    void refresh();
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // "Set password": asks for the break password; an empty answer clears it.
    void setPassword();

signals:
    // "Test Relax Reminder" was pressed.
    void previewRequested();

private:
    QWidget *buildRelaxCard();
    QWidget *buildNotificationsCard();
    QWidget *buildMiniWindowCard();

    QCheckBox *addCheck(QLayout *layout, const QString &text, const Preference<bool> &preference);
    template <typename T>
    void addChoice(QVBoxLayout *layout, const QString &label, const QStringList &texts, const QList<T> &values,
                   const Preference<T> &preference,
                   std::function<QString(const std::common_type_t<T> &)> describe = nullptr);
    void addSpin(QVBoxLayout *layout, const QString &label, const QString &suffix, const Preference<int> &preference,
                 std::optional<IntRange> range = std::nullopt);
    void addSlider(QVBoxLayout *layout, const QString &label, const Preference<int> &preference);
    void addFileRow(QVBoxLayout *layout, const QString &label, const QString &filter,
                    const Preference<QString> &preference);

    AppState &m_state;
    DesktopWording m_wording;
    FileChooser m_chooseFile;
    FolderChooser m_chooseFolder;
    PreferenceBinder *m_binder;
};
