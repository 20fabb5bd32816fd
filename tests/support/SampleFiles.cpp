#include "SampleFiles.h"

#include <QDir>
#include <QFileInfo>

QString sampleFile(const QString &name)
{
    // Beside the checkout; a git worktree one level further down looks two levels up.
    for (const char *folder :
         {GLAREWELL_SOURCE_DIR "/../shared/testdata", GLAREWELL_SOURCE_DIR "/../../shared/testdata"}) {
        const QFileInfo file(QDir(QString::fromUtf8(folder)).filePath(name));
        if (file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

QString srumSample()
{
    return sampleFile(QStringLiteral("srum-win10-aptsimulator-SRUDB.dat"));
}

QString systemLogSample()
{
    return sampleFile(QStringLiteral("evtx-system-sample.evtx"));
}
