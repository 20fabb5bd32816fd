#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class AppState;
class QVBoxLayout;

// The "Schedule" tab of the Protect page: the filter's day and night values and when each applies. Every
// control calls an AppState setter; refresh() writes the settings back without calling any. Controls are
// named (accessible name) after their label.
class ScheduleTab : public QWidget {
    Q_OBJECT

public:
    explicit ScheduleTab(AppState &state, QWidget *parent = nullptr);

    void refresh();

private:
    QWidget *buildDayNightCard();
    void addTimeRow(QVBoxLayout *layout, const QString &label, QTime (AppState::*getter)() const,
                    void (AppState::*setter)(const QTime &));
    void addPercentSpin(QVBoxLayout *layout, const QString &label, int (AppState::*getter)() const,
                        void (AppState::*setter)(const int &));

    AppState &m_state;
    QList<std::function<void()>> m_refreshers;
};
