#pragma once

#include "platform/BreakSound.h"

// Break sounds through the system's wave player (PlaySoundW): WAV files only, one sound at a time, so the alert
// replaces the music.
class WindowsBreakSound final : public BreakSound {
public:
    ~WindowsBreakSound() override;
    void startMusic(const QString &path) override;
    void stopMusic() override;
    void playAlert(const QString &path) override;

private:
    void play(const QString &path, bool loop);
    bool m_musicPlaying = false;
};
