#include "platform/windows/WindowsBreakSound.h"

#include <QDir>
#include <windows.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

WindowsBreakSound::~WindowsBreakSound()
{
    stopMusic();
}

void WindowsBreakSound::play(const QString &path, bool loop)
{
    if (path.isEmpty()) {
        return;
    }
    // The wide call: a path with letters outside the system's code page still plays.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    PlaySoundW(native.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0));
}

void WindowsBreakSound::startMusic(const QString &path)
{
    play(path, true);
    m_musicPlaying = !path.isEmpty();
}

void WindowsBreakSound::stopMusic()
{
    if (m_musicPlaying) {
        PlaySoundW(nullptr, nullptr, 0);
        m_musicPlaying = false;
    }
}

void WindowsBreakSound::playAlert(const QString &path)
{
    m_musicPlaying = false;
    play(path, false);
}
