#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One guided eye exercise: what it is for, how long its countdown runs and what to do, in order.
struct ExerciseInfo {
    QString title;
    QString description;
    int durationSeconds = 0;
    QStringList steps;

    // The fixed catalogue of guided exercises, in the order the Exercises page shows them.
    static QList<ExerciseInfo> catalogue();
    // A duration as the exercise cards show it: whole minutes ("2m") from a minute up, else seconds ("45s").
    static QString durationText(int seconds);
};
