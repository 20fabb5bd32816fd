#pragma once

#include <QByteArrayList>
#include <QNetworkAccessManager>

// A network manager that notes every request in the order the program sends it ("METHOD path?query"),
// which the server cannot tell reliably when requests travel over parallel connections.
class RecordingNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;
    QByteArrayList sent;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};
