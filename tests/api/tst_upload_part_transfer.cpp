// The upload part worker against small HTTP servers of the test's own:
// reply statuses and limits, redirects (same origin followed with the whole
// body, another origin never reached), an abort while the server stops
// reading, and the client going away while a part is out.
#include "api_fixture.h"
#include "app_services.h"
#include "upload_part_transfer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <unistd.h>

using namespace quillory;
using namespace quillory::test;
using app::PartTransfer;
using fake::Step;

namespace {
// Reads whole requests (head and Content-Length body) and answers each with
// what `answer` returns for it; with `reading` false it accepts connections
// and never reads.
class TinyServer : public QObject {
public:
    // Called once for each complete request with its head, which excludes the blank line. Its
    // result is written to the socket as it is, and then the connection is closed, so an empty
    // result closes the connection without any reply.
    std::function<QByteArray(const QByteArray &head)> answer;
    // Checked when each connection is accepted, not at construction. Setting it to false before
    // the client connects therefore leaves every socket without a readyRead handler, and the
    // client's writes pile up in the socket buffers.
    bool reading = true;
    // heads and bodies are appended together, one pair per complete request, so the same index in
    // each list refers to the same request.
    QList<QByteArray> heads;
    QList<QByteArray> bodies;

    TinyServer()
    {
        // Port 0 lets the system choose a free port, and origin() reads it back, so several
        // servers can run side by side.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                if (reading)
                    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
            }
        });
    }
    // Counts every accepted socket, whether or not it is read. A zero here shows that no client
    // ever connected.
    int connections = 0;
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Gathers bytes for each socket until the blank line and a body of Content-Length bytes have
    // arrived. Only then does it record the request and reply, so a request split over many reads
    // is answered once.
    void take(QTcpSocket *socket)
    {
        QByteArray &got = m_pending[socket];
        got += socket->readAll();
        // Returns -1 until the blank line has arrived, so a head that is still partial waits for
        // more data.
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = got.left(end);
        qint64 length = 0;
        // The match ignores case. "content-length:" is 15 characters, so mid(15) is the value, and
        // trimmed() drops the '\r' left by splitting on '\n'. A head without that line has length
        // 0.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // For example, a head ending at byte 100 with Content-Length 1000000 needs 100 + 4 +
        // 1000000 = 1000104 bytes before the request counts as complete.
        if (got.size() < end + 4 + length)
            return;
        heads << head;
        bodies << got.mid(end + 4, length);
        // The buffer is dropped before replying, so a later readyRead on this socket would start a
        // new request.
        m_pending.remove(socket);
        socket->write(answer(head));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// The Content-Length always matches the body, so a client can tell a cut-short reply from a
// complete one. Each line in extraHeaders must end in "\r\n".
QByteArray httpReply(int status, const QByteArray &extraHeaders, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + extraHeaders + "Content-Type: application/json\r\n"
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
} // namespace

class TstUploadPartTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_content;
    QString m_path;

    // Each call opens a fresh read-only descriptor on the test file. offset and length pick the
    // slice to send, and maxReply defaults to 1 << 20, which is 1048576 bytes.
    PartTransfer::Request request(const QString &url, qint64 offset, qint64 length, qint64 maxReply = 1 << 20)
    {
        PartTransfer::Request r;
        r.url = QUrl(url);
        r.headers = {{"Authorization", "Bearer tok"}, {"Content-Type", "application/octet-stream"}};
        r.fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        r.offset = offset;
        r.length = length;
        r.maxReply = maxReply;
        return r;
    }

    // Waits up to 20 seconds for finished and returns false if it times out.
    static bool finishes(PartTransfer &transfer)
    {
        QSignalSpy done(&transfer, &PartTransfer::finished);
        return done.wait(20000);
    }

private slots:
    void initTestCase()
    {
        // 3 * 1024 * 1024 + 7 is 3145735 bytes, the offset the redirect test's server reports. The
        // mixed pattern makes shifted, repeated or dropped bytes show up in the comparisons of
        // bodies with m_content.
        m_content = QByteArray(3 * 1024 * 1024 + 7, Qt::Uninitialized);
        for (qsizetype i = 0; i < m_content.size(); ++i)
            m_content[i] = char((i * 131) ^ (i >> 9));
        m_path = m_dir.filePath(QStringLiteral("part.m4a"));
        QFile out(m_path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(m_content), m_content.size());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // In these rows, status 0 with an empty body is how the transfer reports that no usable
        // HTTP reply came.
        QTest::newRow("committed") << httpReply(200, {}, R"({"offset":9})") << 200 << QByteArray(R"({"offset":9})");
        QTest::newRow("server error") << httpReply(500, {}, R"({"error":"boom"})") << 500
                                      << QByteArray(R"({"error":"boom"})");
        QTest::newRow("redirect without an address") << httpReply(302, {}, {}) << 302 << QByteArray();
        // The 2000-byte body exceeds the maxReply of 1000 that answers() passes, so no status is
        // reported.
        QTest::newRow("reply over the limit") << httpReply(200, {}, QByteArray(2000, 'x')) << 0 << QByteArray();
        QTest::newRow("closed without a reply") << QByteArray() << 0 << QByteArray();
        // chopped(3) removes the last three body bytes, so the connection closes before
        // Content-Length bytes have arrived.
        QTest::newRow("reply cut short") << httpReply(200, {}, R"({"offset":9})").chopped(3) << 0 << QByteArray();
    }
    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TinyServer server;
        server.answer = [reply](const QByteArray &) { return reply; };
        // Sends bytes 5 through 1000004 of the file, with replies limited to 1000 bytes.
        PartTransfer transfer(request(server.origin() + QStringLiteral("/api/part?offset=5"), 5, 1000000, 1000));
        transfer.start();
        QVERIFY(finishes(transfer));
        QCOMPARE(transfer.result().status, status);
        QCOMPARE(transfer.result().body, body);
        // The content type is checked only when a status was reported.
        if (status)
            QCOMPARE(transfer.result().contentType, QByteArray("application/json"));
        QCOMPARE(server.bodies.size(), 1);
        QVERIFY(server.bodies.first() == m_content.mid(5, 1000000));
        QVERIFY(server.heads.first().startsWith("POST /api/part?offset=5 HTTP/1.1"));
        QVERIFY(server.heads.first().contains("Authorization: Bearer tok"));
        // Without an Expect header the body follows the head straight away. TinyServer never sends
        // a 100 Continue, so a client that waited for one would stall.
        QVERIFY(!server.heads.first().contains("Expect:"));
    }

    void sameOriginRedirectSendsThePartAgain()
    {
        TinyServer server;
        const QByteArray moved = server.origin().toUtf8() + "/api/moved";
        server.answer = [moved](const QByteArray &head) {
            // Only the first path gets the 307, so the redirected request to /api/moved is
            // answered with 200 and the loop ends after two requests.
            return head.startsWith("POST /api/part") ? httpReply(307, "Location: " + moved + "\r\n", {})
                                                     : httpReply(200, {}, R"({"offset":3145735})");
        };
        PartTransfer transfer(request(server.origin() + QStringLiteral("/api/part"), 0, m_content.size()));
        transfer.start();
        QVERIFY(finishes(transfer));
        QCOMPARE(transfer.result().status, 200);
        QCOMPARE(server.heads.size(), 2);
        QVERIFY(server.heads.at(1).startsWith("POST /api/moved HTTP/1.1"));
        QVERIFY(server.heads.at(1).contains("Authorization: Bearer tok"));
        // The redirected request must carry the whole file again, with the same Authorization
        // header checked above.
        QVERIFY(server.bodies.at(1) == m_content);
    }

    void redirectToAnotherOriginIsRefused()
    {
        TinyServer server;
        TinyServer elsewhere;
        elsewhere.answer = [](const QByteArray &) { return httpReply(200, {}, R"({"offset":1})"); };
        const QByteArray target = elsewhere.origin().toUtf8() + "/api/part";
        // The other server listens on a different port, so its origin differs even though the host
        // is the same.
        server.answer = [target](const QByteArray &) { return httpReply(308, "Location: " + target + "\r\n", {}); };
        PartTransfer transfer(request(server.origin() + QStringLiteral("/api/part"), 0, 100));
        transfer.start();
        QVERIFY(finishes(transfer));
        QCOMPARE(transfer.result().status, 0);
        // No connection at all proves the client refused before contacting the other origin.
        QCOMPARE(elsewhere.connections, 0);
    }

    void abortEndsAPartTheServerStopsReading()
    {
        TinyServer server;
        server.reading = false;
        PartTransfer transfer(request(server.origin() + QStringLiteral("/api/part"), 0, m_content.size()));
        QSignalSpy done(&transfer, &PartTransfer::finished);
        transfer.start();
        // Polls while running the event loop, which lets the server accept the connection.
        QTRY_COMPARE(server.connections, 1);
        // The file is 3145735 bytes, far more than the socket buffers hold while nothing reads.
        QVERIFY(!done.wait(300)); // the socket buffers are full; nothing moves
        transfer.abort();
        QVERIFY(done.wait(5000));
        // After abort the result still reports status 0, meaning no HTTP reply.
        QCOMPARE(transfer.result().status, 0);
    }

    // The client going away while a part is out ends the upload as a network
    // failure and closes the part's connection.
    void clientGoneMidPartEndsTheUpload()
    {
        ApiFixture f;
        f.signIn();
        const QString event = f.svc->addEvent(QJsonObject{{"name", "W"}, {"kind", "EVENT"}}).value("id").toString();
        const QString session = f.svc->addSession(event, QJsonObject{{"title", "D"}}).value("id").toString();
        const QString part = QStringLiteral("/api/sessions/*/upload/part");
        // The server holds every matching part POST without answering, so the part stays
        // outstanding.
        f.svc->script("POST", part, Step::stall());
        auto task = f.api().uploadIntoSession(session, m_path, QStringLiteral("rec.m4a"));
        QVERIFY(f.svc->waitForRequestsOnLoop("POST", part, 1));
        // Waits until the request is actually held before the client is removed, so the removal
        // happens mid-part.
        QTRY_COMPARE(f.svc->stalledCount(), 1);
        // Taking the client away from services() while the part is stalled is the event under
        // test.
        quillory::app::services().setApi(nullptr);
        const auto error = apiErrorOf(failureOf(std::move(task)));
        QVERIFY(error);
        QCOMPARE(error->status(), 0);
        // The held request goes away, which shows that the part's connection was closed.
        QTRY_COMPARE(f.svc->stalledCount(), 0);
        QVERIFY(!f.svc->uploadCompleted(session));
    }
};

QTEST_GUILESS_MAIN(TstUploadPartTransfer)
#include "tst_upload_part_transfer.moc"
