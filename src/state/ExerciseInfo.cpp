/*
 * Builds the guided-exercise catalogue and formats exercise durations for display. Every
 * user-visible text goes through QCoreApplication::translate under the "ExerciseInfo" context, so
 * it follows whatever translator is installed when the call runs.
 */
#include "state/ExerciseInfo.h"

#include <QCoreApplication>

QList<ExerciseInfo> ExerciseInfo::catalogue()
{
    // A fresh list is built on each call, so its texts are translated at call time rather than
    // once at startup. Each entry holds, in order, the title, the description, the countdown in
    // seconds and the steps in display order. The durations here give "20s", "30s", "2m", "3m" and
    // "1m" through durationText.
    return {
        {QCoreApplication::translate("ExerciseInfo", "20-20-20 Rule"),
         QCoreApplication::translate("ExerciseInfo", "Every 20 minutes, look 20 feet away for 20 seconds."),
         20,
         {QCoreApplication::translate("ExerciseInfo", "Look away from the monitor."),
          QCoreApplication::translate("ExerciseInfo", "Focus on a distant object."),
          QCoreApplication::translate("ExerciseInfo", "Relax your shoulders."),
          QCoreApplication::translate("ExerciseInfo", "Blink slowly before returning.")}},
        {QCoreApplication::translate("ExerciseInfo", "Look Far"),
         QCoreApplication::translate("ExerciseInfo", "Reset your focus by tracking a distant point for half a minute."),
         30,
         {QCoreApplication::translate("ExerciseInfo", "Pick an object across the room."),
          QCoreApplication::translate("ExerciseInfo", "Keep your head still."),
          QCoreApplication::translate("ExerciseInfo", "Let your eyes settle on the target."),
          QCoreApplication::translate("ExerciseInfo", "Breathe evenly.")}},
        {QCoreApplication::translate("ExerciseInfo", "Palming"),
         QCoreApplication::translate("ExerciseInfo", "Warm your eyes with darkness and reduce visual fatigue."),
         120,
         {QCoreApplication::translate("ExerciseInfo", "Rub your hands together."),
          QCoreApplication::translate("ExerciseInfo", "Cup your palms over closed eyes."),
          QCoreApplication::translate("ExerciseInfo", "Avoid pressing on the eyeballs."),
          QCoreApplication::translate("ExerciseInfo", "Hold for two minutes.")}},
        {QCoreApplication::translate("ExerciseInfo", "Focus Shift"),
         QCoreApplication::translate("ExerciseInfo", "Alternate between near and far focus to loosen eye muscles."),
         180,
         {QCoreApplication::translate("ExerciseInfo", "Hold a finger at arm's length."),
          QCoreApplication::translate("ExerciseInfo", "Focus on it for 3 seconds."),
          QCoreApplication::translate("ExerciseInfo", "Shift to a distant object."),
          QCoreApplication::translate("ExerciseInfo", "Repeat with smooth breathing.")}},
        {QCoreApplication::translate("ExerciseInfo", "Blinking"),
         QCoreApplication::translate("ExerciseInfo", "Rehydrate your eyes and reduce dryness from long sessions."),
         60,
         {QCoreApplication::translate("ExerciseInfo", "Sit upright."),
          QCoreApplication::translate("ExerciseInfo", "Blink fully 10 times."),
          QCoreApplication::translate("ExerciseInfo", "Pause for a breath."),
          QCoreApplication::translate("ExerciseInfo", "Repeat until the timer ends.")}},
    };
}

QString ExerciseInfo::durationText(int seconds)
{
    // Integer division drops the remainder: 90 gives "1m", 120 gives "2m" and 59 gives "59s". Zero
    // and negative values fall through to the seconds form, so 0 gives "0s".
    if (seconds >= 60) {
        return QCoreApplication::translate("ExerciseInfo", "%1m").arg(seconds / 60);
    }
    return QCoreApplication::translate("ExerciseInfo", "%1s").arg(seconds);
}
