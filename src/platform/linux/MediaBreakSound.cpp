/*
 * Plays looping break music and one-shot alerts on two separate QMediaPlayer objects. play()
 * creates each player on the first readable file and parents it to this object. Each call first
 * stops and unloads whatever that player held, so a call with a bad path leaves that channel
 * silent instead of replaying the old sound.
 */
#include "platform/linux/MediaBreakSound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>

MediaBreakSound::MediaBreakSound(QObject *parent) : QObject(parent) {}

MediaBreakSound::~MediaBreakSound() = default;

QMediaPlayer *MediaBreakSound::makePlayer()
{
    // The player belongs to this object and its audio output to the player, so both are deleted
    // with MediaBreakSound.
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    // An unplayable file ends quietly: no message, the player just unloads.
    connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->setSource(QUrl()); });
    return player;
}

// player refers to m_music or m_alert, so a newly made player is stored back into that member.
void MediaBreakSound::play(QMediaPlayer *&player, const QString &path, int loops)
{
    if (player) {
        player->stop();
        player->setSource(QUrl());
    }
    const QFileInfo file(path);
    // Returns after the stop above, so startMusic("") silences the music; no player is made for a
    // bad path.
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) {
        return;
    }
    if (!player) {
        player = makePlayer();
    }
    player->setLoops(loops);
    player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player->play();
}

void MediaBreakSound::startMusic(const QString &path)
{
    play(m_music, path, QMediaPlayer::Infinite);
}

void MediaBreakSound::stopMusic()
{
    if (m_music) {
        m_music->stop();
        m_music->setSource(QUrl());
    }
}

void MediaBreakSound::playAlert(const QString &path)
{
    play(m_alert, path, QMediaPlayer::Once);
}

QUrl MediaBreakSound::musicSource() const
{
    return m_music ? m_music->source() : QUrl();
}

QUrl MediaBreakSound::alertSource() const
{
    return m_alert ? m_alert->source() : QUrl();
}

bool MediaBreakSound::musicLooping() const
{
    // Loops stay Infinite after stopMusic, so this stays true once music has started;
    // musicSource() tells whether anything is loaded.
    return m_music && m_music->loops() == QMediaPlayer::Infinite;
}
