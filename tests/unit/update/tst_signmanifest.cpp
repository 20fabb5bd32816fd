/*
 * Runs the built sign-manifest tool as a child process and checks what it writes against
 * ManifestSignature. keygen writes a private key file that the group and others cannot read and
 * prints the base64 public key; public-key prints the same text again; sign writes a one-line .sig
 * next to the manifest that verifies only for the exact bytes and the matching key. Refusals check
 * the exit codes and that an existing file keeps its content, and a data table checks how
 * publicKeyFromBase64 reads key text.
 */
#include "update/ManifestSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The release tool as a publisher uses it: make a key pair, print its public key, sign latest.json; what it signs
// is what the program accepts, and only that.
class TestSignManifest : public QObject {
    Q_OBJECT

private:
    // One temporary folder shared by every test function in the run; files written in one slot
    // remain there for the next.
    QTemporaryDir m_dir;

    struct Run {
        // Stays -1 when the tool did not finish in time or crashed, so neither can pass for exit
        // 0.
        int exitCode = -1;
        QByteArray out;
    };

    static Run tool(const QStringList &arguments)
    {
        QProcess process;
        // The tool's path comes from a build-directory macro, so the test runs the tool from the
        // same build.
        process.start(QStringLiteral(GLAREWELL_BINARY_DIR "/tools/sign-manifest"), arguments);
        // Waits up to 30 seconds; on timeout the default Run (-1, no output) is returned.
        if (!process.waitForFinished(30000)) {
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput()};
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    static bool write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        // True only when the file opened and every byte was written.
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // An unreadable file reads as empty bytes.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void keysAndSignatures()
    {
        const Run made = tool({QStringLiteral("keygen"), path("publisher.key")});
        QCOMPARE(made.exitCode, 0);
        // keygen's standard output is the public key in base64, with its line end, which
        // publicKeyFromBase64 tolerates.
        const QByteArray publicKey = ManifestSignature::publicKeyFromBase64(QString::fromLatin1(made.out));
        QCOMPARE(publicKey.size(), ManifestSignature::kPublicKeyBytes);
        // Neither the group-read nor the other-read bit may be set on the private key file.
        QCOMPARE(QFileInfo(path("publisher.key")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFileDevice::Permissions());

        const Run printed = tool({QStringLiteral("public-key"), path("publisher.key")});
        QCOMPARE(printed.exitCode, 0);
        // Byte for byte the same text keygen printed, so the key file holds the same pair.
        QCOMPARE(printed.out, made.out);

        const QByteArray manifest = R"({"version":"9.0","file":"Glarewell-9.0.deb","sha256":"ab","published":"x"})";
        QVERIFY(write(path("latest.json"), manifest));
        QCOMPARE(tool({QStringLiteral("sign"), path("publisher.key"), path("latest.json")}).exitCode, 0);
        const QByteArray signature = read(path("latest.json.sig"));
        // The signature file is exactly one line, ending in a newline.
        QVERIFY(signature.endsWith('\n'));
        QCOMPARE(signature.count('\n'), 1);
        QCOMPARE(ManifestSignature::verify(manifest, signature, publicKey), ManifestSignature::Check::Valid);
        // One added byte turns a valid signature into Mismatch.
        QCOMPARE(ManifestSignature::verify(manifest + ' ', signature, publicKey), ManifestSignature::Check::Mismatch);

        const Run other = tool({QStringLiteral("keygen"), path("other.key")});
        // The public key of a second, fresh pair rejects the first pair's signature.
        QCOMPARE(ManifestSignature::verify(manifest, signature,
                                           ManifestSignature::publicKeyFromBase64(QString::fromLatin1(other.out))),
                 ManifestSignature::Check::Mismatch);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // "existing" is a placeholder, replaced by the path of a real file at run time; exit code
        // 1 is a refused operation, 2 a usage error.
        QTest::newRow("a key file is never overwritten")
            << QStringList{QStringLiteral("keygen"), QStringLiteral("existing")} << 1;
        QTest::newRow("not a key file") << QStringList{QStringLiteral("sign"), QStringLiteral("existing"),
                                                       QStringLiteral("existing")}
                                        << 1;
        QTest::newRow("unknown command") << QStringList{QStringLiteral("verify"), QStringLiteral("existing")} << 2;
        QTest::newRow("too few arguments") << QStringList{QStringLiteral("sign")} << 2;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // Rewritten before each row, so each row starts from the same content.
        QVERIFY(write(path("existing"), "not a key\n"));
        for (QString &argument : arguments) {
            if (argument == QLatin1String("existing")) {
                argument = path("existing");
            }
        }
        QCOMPARE(tool(arguments).exitCode, exitCode);
        // Whatever the row, the file still holds its old bytes.
        QCOMPARE(read(path("existing")), QByteArray("not a key\n"));
    }

    void readingKeysAndSignatures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        // Blanks and the line end around the base64 are trimmed; 32 decoded bytes are accepted.
        QTest::newRow("32 bytes with blanks") << QString::fromLatin1(" " + QByteArray(32, 'k').toBase64() + "\n") << 32;
        // One byte short gives an empty result, as do text that is not base64 and empty text.
        QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << 0;
        QTest::newRow("not base64") << QStringLiteral("****") << 0;
        QTest::newRow("empty") << QString() << 0;
    }

    void readingKeysAndSignatures()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(ManifestSignature::publicKeyFromBase64(text).size(), bytes);
    }
};

// No widgets here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestSignManifest)
#include "tst_signmanifest.moc"
