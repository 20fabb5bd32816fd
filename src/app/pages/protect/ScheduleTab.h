#pragma once

#include <QWidget>

class AppState;
class PreferenceBinder;

// The "Schedule" tab of the Protect page: the filter's day and night values and when each applies. Every
// control is bound to its preference; refresh() writes the settings back without calling any setter.
// Controls are named (accessible name) after their label.
class ScheduleTab : public QWidget {
    Q_OBJECT

public:
    explicit ScheduleTab(AppState &state, QWidget *parent = nullptr);

    void refresh();

private:
    QWidget *buildDayNightCard();

    PreferenceBinder *m_binder;
};
