/*
 * A BreakSound double that plays nothing and records each music path, each alert path, whether
 * music is on, and how many stops came.
 */
#pragma once

#include "platform/BreakSound.h"

#include <QStringList>

// Records what the break screen asked to play.
class RecordingBreakSound final : public BreakSound {
public:
    void startMusic(const QString &path) override
    {
        musicStarted.append(path);
        musicPlaying = true;
    }
    // Every call is counted, including stops when nothing was playing.
    void stopMusic() override
    {
        musicPlaying = false;
        ++musicStops;
    }
    void playAlert(const QString &path) override { alerts.append(path); }

    QStringList musicStarted;
    QStringList alerts;
    bool musicPlaying = false;
    int musicStops = 0;
};
