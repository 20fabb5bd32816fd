/*
 * Declares the exercises page, its accessors for the reminder controls and Start buttons, and the
 * signals it sends to its owner.
 */
#pragma once

#include "state/ExerciseInfo.h"

#include <QList>
#include <QWidget>

class AppState;
class PreferenceBinder;
class QPushButton;
class QCheckBox;
class QTimeEdit;

// The daily exercise reminder and the guided exercises.
class ExercisesPage : public QWidget {
    Q_OBJECT

public:
    explicit ExercisesPage(AppState &state, QWidget *parent = nullptr);
    void refreshFromState();

    QCheckBox *reminderCheck() const { return m_enabled; }
    QTimeEdit *reminderTime() const { return m_time; }
    // The "Start Exercise" buttons, in catalogue order.
    QList<QPushButton *> startButtons() const { return m_startButtons; }

signals:
    void testReminderRequested();
    // Carries a copy of the catalogue entry whose Start button was pressed.
    void exerciseRequested(const ExerciseInfo &exercise);

private:
    QWidget *createReminderCard();
    QWidget *createExerciseCard(const ExerciseInfo &exercise);

    // Created in the constructor as a child of the page; it binds the reminder controls to
    // preferences.
    PreferenceBinder *m_binder;
    QCheckBox *m_enabled = nullptr;
    QTimeEdit *m_time = nullptr;
    QList<QPushButton *> m_startButtons;
};
