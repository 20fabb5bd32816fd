#include "state/ExerciseInfo.h"

QList<ExerciseInfo> ExerciseInfo::catalogue()
{
    return {
        {QStringLiteral("20-20-20 Rule"),
         QStringLiteral("Every 20 minutes, look 20 feet away for 20 seconds."),
         20,
         {QStringLiteral("Look away from the monitor."), QStringLiteral("Focus on a distant object."),
          QStringLiteral("Relax your shoulders."), QStringLiteral("Blink slowly before returning.")}},
        {QStringLiteral("Look Far"),
         QStringLiteral("Reset your focus by tracking a distant point for half a minute."),
         30,
         {QStringLiteral("Pick an object across the room."), QStringLiteral("Keep your head still."),
          QStringLiteral("Let your eyes settle on the target."), QStringLiteral("Breathe evenly.")}},
        {QStringLiteral("Palming"),
         QStringLiteral("Warm your eyes with darkness and reduce visual fatigue."),
         120,
         {QStringLiteral("Rub your hands together."), QStringLiteral("Cup your palms over closed eyes."),
          QStringLiteral("Avoid pressing on the eyeballs."), QStringLiteral("Hold for two minutes.")}},
        {QStringLiteral("Focus Shift"),
         QStringLiteral("Alternate between near and far focus to loosen eye muscles."),
         180,
         {QStringLiteral("Hold a finger at arm's length."), QStringLiteral("Focus on it for 3 seconds."),
          QStringLiteral("Shift to a distant object."), QStringLiteral("Repeat with smooth breathing.")}},
        {QStringLiteral("Blinking"),
         QStringLiteral("Rehydrate your eyes and reduce dryness from long sessions."),
         60,
         {QStringLiteral("Sit upright."), QStringLiteral("Blink fully 10 times."),
          QStringLiteral("Pause for a breath."), QStringLiteral("Repeat until the timer ends.")}},
    };
}

QString ExerciseInfo::durationText(int seconds)
{
    if (seconds >= 60) {
        return QStringLiteral("%1m").arg(seconds / 60);
    }
    return QStringLiteral("%1s").arg(seconds);
}
