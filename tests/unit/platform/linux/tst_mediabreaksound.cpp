/*
 * Tests MediaBreakSound's two players: music that loops until it is stopped or replaced, and an
 * alert that plays once. Each test writes audio into a QTemporaryDir with writeTone and hands the
 * path to a player. It then checks the source that player reports: a usable file appears as a
 * local-file URL, and anything unusable leaves the source empty.
 */
#include "platform/linux/MediaBreakSound.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

namespace {

// A short mono 16-bit PCM tone as a WAV file.
bool writeTone(const QString &path)
{
    const int rate = 8000;
    // A quarter second at 8000 Hz, so 2000 samples and 4000 bytes of PCM.
    const int samples = rate / 4;
    QByteArray pcm;
    QDataStream pcmStream(&pcm, QIODevice::WriteOnly);
    pcmStream.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i) {
        // A 440 Hz sine kept well inside the 16-bit range by its amplitude of 8000.
        pcmStream << qint16(8000 * qSin(2 * M_PI * 440 * i / rate));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the data: 36 + 4000 = 4036.
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds, in order: size 16, format 1 (PCM), 1 channel, the rate, a byte rate of
    // 16000 (rate × 2 for mono 16-bit), a block align of 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), int(pcm.size()));
    // The stream status catches any failed write to the file.
    return out.status() == QDataStream::Ok;
}

} // namespace

class MediaBreakSoundTest : public QObject {
    Q_OBJECT

private slots:
    void loopsMusicAndPlaysAlertOnce()
    {
        QTemporaryDir dir;
        const QString tone = dir.filePath("tone.wav");
        QVERIFY(writeTone(tone));
        MediaBreakSound sound;
        sound.startMusic(tone);
        QCOMPARE(sound.musicSource(), QUrl::fromLocalFile(tone));
        QVERIFY(sound.musicLooping());
        sound.playAlert(tone);
        QCOMPARE(sound.alertSource(), QUrl::fromLocalFile(tone));
        sound.stopMusic();
        QVERIFY(sound.musicSource().isEmpty());
        QCOMPARE(sound.alertSource(), QUrl::fromLocalFile(tone)); // the alert may play to its end
    }

    void newMusicReplacesTheOld()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.wav");
        const QString second = dir.filePath("second.wav");
        QVERIFY(writeTone(first));
        QVERIFY(writeTone(second));
        MediaBreakSound sound;
        sound.startMusic(first);
        sound.startMusic(second);
        QCOMPARE(sound.musicSource(), QUrl::fromLocalFile(second));
        sound.startMusic(dir.filePath("gone.wav")); // a missing file stops the old music and plays nothing
        QVERIFY(sound.musicSource().isEmpty());
    }

    void unusableFilesPlayNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty path") << "";
        QTest::newRow("missing file") << "missing.wav";
        QTest::newRow("a folder") << ".";
    }
    void unusableFilesPlayNothing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The empty row passes a null QString, not a path inside the directory; "." resolves to
        // the directory itself.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        MediaBreakSound sound;
        sound.startMusic(path);
        sound.playAlert(path);
        QVERIFY(sound.musicSource().isEmpty());
        QVERIFY(sound.alertSource().isEmpty());
    }

    void garbageUnloadsQuietly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("noise.wav");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds 4096 copies of one byte with no RIFF header, so it is not valid audio.
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        MediaBreakSound sound;
        // The rejection arrives asynchronously, so the empty source is polled for rather than
        // checked at once.
        sound.startMusic(path);
        // The media backend rejects it; the player unloads and nothing else happens.
        QTRY_VERIFY(sound.musicSource().isEmpty());
    }
};

QTEST_MAIN(MediaBreakSoundTest)
#include "tst_mediabreaksound.moc"
