/*
 * Checks that CloudEndpoint::configurationUrl() takes its address from the
 * GLAREWELL_CLOUD_CONFIG_URL environment variable, and that the endpoint answer in the source tree
 * is a JSON object naming a backend address and a non-empty key. cleanup() runs after every test
 * function and data row and unsets the variable, so no case inherits it from the one before.
 */
#include "cloud/CloudEndpoint.h"
#include "cloud/CloudHttp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Where the program finds its cloud backend: the configuration endpoint's address, and the endpoint's answer
// shipped as a file for hosting.
class TestCloudEndpoint : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("GLAREWELL_CLOUD_CONFIG_URL"); }

    void environmentOverridesTheBuild_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("self-hosted") << QByteArray("https://cloud.example.org/glarewell/api.php")
                                     << "https://cloud.example.org/glarewell/api.php";
        // Leading spaces and the trailing newline are trimmed before parsing, so the result equals
        // the bare address.
        QTest::newRow("surrounding blanks")
            << QByteArray("  http://127.0.0.1:8080/glarewell/api.php\n") << "http://127.0.0.1:8080/glarewell/api.php";
    }

    void environmentOverridesTheBuild()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        qputenv("GLAREWELL_CLOUD_CONFIG_URL", value);
        QCOMPARE(CloudEndpoint::configurationUrl(), QUrl(expected));
    }

    void blankEnvironmentTurnsTheCloudOff()
    {
        // A value made only of blanks yields an empty QUrl, so setting the variable is enough to
        // give no address at all.
        qputenv("GLAREWELL_CLOUD_CONFIG_URL", "   ");
        QCOMPARE(CloudEndpoint::configurationUrl(), QUrl());
    }

    void shippedEndpointAnswerNamesABackend()
    {
        // The file is read from the source tree through GLAREWELL_SOURCE_DIR; despite its .php
        // name, it must parse as plain JSON.
        QFile file(QStringLiteral(GLAREWELL_SOURCE_DIR "/supabase/endpoint/glarewell/api.php"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        const QJsonObject answer = document.object();
        QVERIFY(answer.value(QStringLiteral("supabase_url")).isString());
        QVERIFY(answer.value(QStringLiteral("supabase_anon_key")).isString());
        QVERIFY(!answer.value(QStringLiteral("supabase_anon_key")).toString().isEmpty());
        // The named address must pass the same isSecureUrl() rule that the transport tests below
        // check.
        QVERIFY2(CloudHttp::isSecureUrl(QUrl(answer.value(QStringLiteral("supabase_url")).toString())),
                 "the backend is named by an HTTPS address");
    }
};

QTEST_GUILESS_MAIN(TestCloudEndpoint)
#include "tst_cloudendpoint.moc"
