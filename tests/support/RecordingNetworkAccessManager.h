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

    // Replies the program has not yet seen finish. Counted down when `finished` is emitted, before the
    // program's own handlers run in the same emission, so a wait for zero also covers their work.
    int unanswered() const { return m_unanswered; }
    // Waits until every request sent so far has been answered and handled.
    bool waitUntilAnswered(int timeoutMs = 5000);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    int m_unanswered = 0;
};
