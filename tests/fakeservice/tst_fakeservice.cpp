// The fake service itself: recording, scripting, auth and the upload routes,
// exercised by a real Qt HTTP client over loopback.
#include "fake_service.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quillory::fake;

namespace {

// Outcome of one request as the tests inspect it: HTTP status, Qt network error and raw body.
// json() parses the body, so a body that is not a JSON object compares as an empty object.
struct Result {
    int status = 0; // 0: no HTTP status (transport failure)
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

// Each test slot gets a fresh service and network manager from init(), which cleanup() destroys,
// so recorded requests, scripts and tokens never carry between tests. token and userId belong to
// the one user that init() seeds.
class TstFakeService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeService> svc;
    std::unique_ptr<QNetworkAccessManager> nam;
    QString token;
    QString userId;

    // An empty bearer leaves out the Authorization header entirely, which the "missing" auth case
    // and the unauthenticated config and login calls depend on. X-Lang is added to every request
    // so that the recording of arbitrary headers can be checked.
    QNetworkRequest request(const QString &path, const QString &bearer)
    {
        QNetworkRequest req(QUrl(svc->apiUrl(path)));
        if (!bearer.isEmpty())
            req.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
        req.setRawHeader("X-Lang", "th");
        req.setTransferTimeout(20000);
        return req;
    }

    // Creating the spy before the isFinished() check means a finish that lands during the wait is
    // still caught. The status stays 0 when no HTTP status arrived, because toInt() on an absent
    // attribute gives 0. deleteLater() frees the reply, and anything parented to it, on a later
    // event-loop pass.
    Result finish(QNetworkReply *reply)
    {
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(30000);
        Result r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        if (reply->isOpen())
            r.body = reply->readAll();
        reply->deleteLater();
        return r;
    }

    // The bearer "<own>" is a sentinel for the seeded token. An empty string sends no
    // Authorization header, and any other string is sent verbatim. For example, send("GET",
    // "/auth/me") uses the own token and no body, so no Content-Type is set. A null QByteArray
    // counts as no body, while a literal such as "{}" gets the given type.
    Result send(const QByteArray &verb, const QString &path, const QByteArray &body = {},
        const QString &bearer = QStringLiteral("<own>"), const QByteArray &type = "application/json",
        int timeoutMs = 20000)
    {
        QNetworkRequest req = request(path, bearer == QLatin1String("<own>") ? token : bearer);
        req.setTransferTimeout(timeoutMs);
        if (!body.isNull())
            req.setHeader(QNetworkRequest::ContentTypeHeader, type);
        return finish(nam->sendCustomRequest(req, verb, body));
    }

    // Seeds an event and a session in RECORDING status and returns the session id. The chunk route
    // needs that status, as chunkRouteRefusesWhenNotRecording shows: a DONE session gets 409.
    QString liveSession()
    {
        const QString ev = svc->addEvent({{"name", "Standup"}, {"kind", "MEETING"}}).value("id").toString();
        return svc->addSession(ev, {{"status", "RECORDING"}}).value("id").toString();
    }

private slots:
    void init()
    {
        svc = std::make_unique<FakeService>();
        QVERIFY(svc->isListening());
        nam = std::make_unique<QNetworkAccessManager>();
        userId = svc->addUser("ann@example.org", "correct horse", "Ann", "OWNER");
        // The token is issued directly by the service, so tests skip the login route unless they
        // test it.
        token = svc->issueToken(userId);
    }

    void cleanup()
    {
        // Drops pooled keep-alive sockets before the manager and then the service are destroyed,
        // so no client connection outlives the server it points at.
        nam->clearConnectionCache();
        nam.reset();
        svc.reset();
    }

    // The file part carries a fake boundary line after its binary data. The recorded bytes must
    // match exactly, so the parser has to split only on the real boundary.
    void multipartRequestIsRecorded()
    {
        const QString sid = liveSession();
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart idx;
        idx.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"idx\"");
        idx.setBody("7");
        QHttpPart start;
        start.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"start\"");
        start.setBody("212");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"chunk\"; filename=\"c7.m4a\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "audio/mp4");
        QByteArray bytes(5000, '\0');
        // Because 7 shares no factor with 256, i*7 hits every low-byte value within each run of
        // 256 indices. The 5000-byte body therefore contains all byte values, including CR, LF and
        // zero.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        bytes.append("\r\n--not-a-boundary\r\n");
        file.setBody(bytes);
        multi->append(idx);
        multi->append(start);
        multi->append(file);
        QNetworkReply *reply = nam->post(request("/sessions/" + sid + "/chunks", token), multi);
        // The multipart object must live as long as the upload. Parenting it to the reply ties its
        // deletion to the reply's deleteLater() in finish().
        multi->setParent(reply);
        const Result r = finish(reply);
        QCOMPARE(r.status, 200);

        const RecordedRequest rec = svc->requests().last();
        QCOMPARE(rec.method, QByteArray("POST"));
        QCOMPARE(rec.path, QByteArray("/api/sessions/" + sid.toUtf8() + "/chunks"));
        // Header lookups here use both lowercase and mixed-case names, so the test expects the
        // recorded headers to match case-insensitively.
        QCOMPARE(rec.header("authorization"), QByteArray("Bearer " + token.toUtf8()));
        QCOMPARE(rec.header("X-Lang"), QByteArray("th"));
        QVERIFY(rec.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(rec.parts.size(), 3);
        QCOMPARE(rec.parts[0].name, QStringLiteral("idx"));
        QCOMPARE(rec.parts[0].bytes, QByteArray("7"));
        QCOMPARE(rec.parts[1].name, QStringLiteral("start"));
        QCOMPARE(rec.parts[2].name, QStringLiteral("chunk"));
        QCOMPARE(rec.parts[2].fileName, QStringLiteral("c7.m4a"));
        QCOMPARE(rec.parts[2].contentType, QByteArray("audio/mp4"));
        QCOMPARE(rec.parts[2].bytes, bytes);

        const QList<UploadedChunk> chunks = svc->chunks(sid);
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks[0].idx, 7);
        // idx is compared as the integer 7, while start is kept as the original string "212".
        QCOMPARE(chunks[0].start, QStringLiteral("212"));
        QCOMPARE(chunks[0].bytes, bytes);
    }

    void encodedPathAndQueryAreKeptRaw()
    {
        // Path and query are recorded undecoded. queryValue decodes percent escapes and turns a
        // bare '+' into a space: "a%20b%26c%2Bd+e" becomes "a b&c+d e", where %2B gives a literal
        // '+'.
        send("GET", "/search?q=a%20b%26c%2Bd+e");
        const RecordedRequest rec = svc->requests().last();
        QCOMPARE(rec.path, QByteArray("/api/search"));
        QCOMPARE(rec.query, QByteArray("q=a%20b%26c%2Bd+e"));
        QCOMPARE(rec.queryValue("q"), QStringLiteral("a b&c+d e"));
        send("GET", "/sessions/a%2Fb%3Fc");
        QCOMPARE(svc->requests().last().path, QByteArray("/api/sessions/a%2Fb%3Fc"));
        // Decoding turns %2F into '/', so only the raw path keeps the original segment boundaries.
        QCOMPARE(svc->requests().last().decodedPath(), QStringLiteral("/api/sessions/a/b?c"));
    }

    void authIsChecked_data()
    {
        QTest::addColumn<QString>("bearer");
        QTest::addColumn<int>("status");
        // An empty QString means no header, and "<own>" goes through send()'s sentinel to the
        // seeded token.
        QTest::newRow("missing") << QString() << 401;
        QTest::newRow("unknown") << QStringLiteral("qt_nope") << 401;
        QTest::newRow("valid") << QStringLiteral("<own>") << 200;
    }

    void authIsChecked()
    {
        QFETCH(QString, bearer);
        QFETCH(int, status);
        const Result r = send("GET", "/auth/me", QByteArray(), bearer);
        QCOMPARE(r.status, status);
        if (status == 401)
            QCOMPARE(r.json(), (QJsonObject{{"error", "unauthorized"}}));
        else
            QCOMPARE(r.json().value("user").toObject().value("email").toString(), QStringLiteral("ann@example.org"));
    }

    void loginAndConfig()
    {
        // An empty bearer keeps login requests unauthenticated. A wrong password gives 401
        // invalid_credentials, while a body missing the password gives 400.
        Result r = send("POST", "/auth/login", R"({"email":" Ann@Example.org ","password":"wrong"})", QString());
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json().value("error").toString(), QStringLiteral("invalid_credentials"));
        r = send("POST", "/auth/login", R"({"email":"ann@example.org"})", QString());
        QCOMPARE(r.status, 400);
        r = send("POST", "/auth/login", R"({"email":"ann@example.org","password":"correct horse"})", QString());
        QCOMPARE(r.status, 200);
        const QString fresh = r.json().value("token").toString();
        QVERIFY(!fresh.isEmpty());
        QCOMPARE(svc->userIdForToken(fresh), userId);
        QCOMPARE(r.json().value("user").toObject().value("role").toString(), QStringLiteral("OWNER"));

        svc->setAuthConfig({{"forgot", true}});
        r = send("GET", "/auth/config", QByteArray(), QString());
        QCOMPARE(r.json(), (QJsonObject{{"forgot", true}}));
        // Confirms that the empty bearer produced no Authorization header on the wire.
        QVERIFY(!svc->requests().last().hasHeader("Authorization"));
    }

    void desktopSignInRedirects()
    {
        QNetworkRequest req(QUrl(svc->apiUrl("/auth/desktop?cb=lumevro%3A%2F%2Fauth")));
        // Manual redirect policy keeps the 302 itself visible instead of having the client try to
        // follow a custom-scheme Location.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = nam->get(req);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
        reply->deleteLater();
        QCOMPARE(location.scheme(), QStringLiteral("lumevro"));
        QCOMPARE(location.host(), QStringLiteral("auth"));
        // section('=', 1) takes the field after the first '=', which is the token when the query
        // is "token=<value>".
        const QString t = location.query().section('=', 1);
        QVERIFY(location.query().startsWith("token="));
        QCOMPARE(svc->userIdForToken(t), userId);

        // Tokens go only to the app's own scheme.
        const Result r = send("GET", "/auth/desktop?cb=https%3A%2F%2Fevil.example%2F", QByteArray(), QString());
        // A callback on a scheme other than the app's own is rejected with 400 rather than
        // redirected.
        QCOMPARE(r.status, 400);
    }

    void stalledRouteHitsClientTimeout()
    {
        QCOMPARE(send("GET", "/auth/config").status, 200); // connection open: the time-out covers only the stall
        // The stall step is consumed by the next matching request. pendingScripts() is 0
        // afterwards, and a later call answers normally.
        svc->script("GET", "/api/auth/me", Step::stall());
        // A 1500 ms transfer timeout with no body. Passing {} as the type is harmless because no
        // Content-Type is set for a null body.
        const Result r = send("GET", "/auth/me", QByteArray(), QStringLiteral("<own>"), {}, 1500);
        QCOMPARE(r.status, 0);
        // Either cancellation or timeout is accepted as the way the client reports its own
        // time-out.
        QVERIFY2(r.error == QNetworkReply::OperationCanceledError || r.error == QNetworkReply::TimeoutError,
            qPrintable(QString::number(r.error)));
        QTRY_COMPARE_WITH_TIMEOUT(svc->stalledCount(), 0, 20000); // the server noticed the client leave
        QCOMPARE(svc->pendingScripts(), 0);
        QCOMPARE(send("GET", "/auth/me").status, 200); // steps are consumed once
    }

    void releasedStallAnswersNormally()
    {
        // The stall holds the reply open until releaseStalls(). QTRY waits for the server to
        // register the stall, so the not-finished check is meaningful.
        svc->script("GET", "/api/auth/me", Step::stall());
        QNetworkReply *reply = nam->get(request("/auth/me", token));
        QTRY_COMPARE_WITH_TIMEOUT(svc->stalledCount(), 1, 20000);
        QVERIFY(!reply->isFinished());
        svc->releaseStalls();
        QCOMPARE(finish(reply).status, 200);
    }

    void cutConnectionIsTransportError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        // A cut reply needs no large body. A cut upload sends 8 MiB so the client is still
        // uploading when the server cuts at 1024 bytes.
        QTest::newRow("mid-reply") << int(Step::Kind::CutReply) << 10;
        QTest::newRow("mid-upload") << int(Step::Kind::CutUpload) << 8 * 1024 * 1024;
    }

    void cutConnectionIsTransportError()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        const QString sid = liveSession();
        Step step = Step::Kind(kind) == Step::Kind::CutReply ? Step::cutReply() : Step::cutUpload(1024);
        svc->script("POST", "/api/sessions/*/finish", step);
        QByteArray body = R"({"durationSec":5})";
        body.append(QByteArray(size, ' '));
        const Result r = send("POST", "/sessions/" + sid + "/finish", body);
        // A cut reply still yields 200, because the status arrives before the cut. A cut upload
        // yields no HTTP status at all.
        QCOMPARE(r.status, Step::Kind(kind) == Step::Kind::CutReply ? 200 : 0);
        QVERIFY(r.error != QNetworkReply::NoError);
        // In QNetworkReply::NetworkError, connection and proxy errors sit below
        // ContentAccessDenied (201), and content, protocol and server errors come after it.
        QVERIFY(r.error < QNetworkReply::ContentAccessDenied); // a transport error, not an HTTP one
        const RecordedRequest rec = svc->requests().last();
        QVERIFY(rec.cut);
        if (Step::Kind(kind) == Step::Kind::CutUpload)
            QCOMPARE(rec.bodySize, 1024);
        // The service keeps working on a new connection.
        QCOMPARE(send("GET", "/auth/me").status, 200);
    }

    void failNextCalls()
    {
        // The wildcard makes the next two GETs under /api/auth fail with 503 and {"error":"busy"}.
        // The delay step queued for /api/auth/me is expected not to change any of the four
        // statuses checked below.
        svc->failNext("GET", "/api/auth/*", 2, 503, "busy");
        svc->script("GET", "/api/auth/me", Step::delay(50));
        for (int i = 0; i < 2; ++i) {
            const Result r = send("GET", "/auth/me");
            QCOMPARE(r.status, 503);
            QCOMPARE(r.json(), (QJsonObject{{"error", "busy"}}));
        }
        QCOMPARE(send("GET", "/auth/me").status, 200);
        QCOMPARE(send("GET", "/auth/me").status, 200);
        // Failed requests are still recorded: 2 failures plus 2 successes give 4.
        QCOMPARE(svc->requests("GET", "/api/auth/me").size(), 4);
        // The count is already reached, so the wait succeeds well within 1000 ms.
        QVERIFY(svc->waitForRequests("GET", "/api/auth/me", 4, 1000));
    }

    void uploadHonoursOffsetsAndPartialCommits_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("bytes kept") << true;
        QTest::newRow("hash only") << false;
    }

    void uploadHonoursOffsetsAndPartialCommits()
    {
        QFETCH(bool, keep);
        // With keep false, committedBytes stays empty, but the size and SHA-256 are still expected
        // to reflect the full 10 bytes.
        svc->setKeepUploadBytes(keep);
        const QString ev = svc->addEvent({{"name", "Review"}}).value("id").toString();
        Result r
            = send("POST", "/events/" + ev + "/upload/init", R"({"title":"Talk","filename":"talk.m4a","size":10})");
        QCOMPARE(r.status, 200);
        const QString sid = r.json().value("session").toObject().value("id").toString();
        QCOMPARE(r.json().value("session").toObject().value("title").toString(), QStringLiteral("Talk"));
        const QString part = "/sessions/" + sid + "/upload/part?offset=";

        // commit(3) makes the part route accept only 3 bytes. "abcdef" at offset 0 therefore
        // leaves the committed offset at 3.
        svc->script("POST", "/api/sessions/*/upload/part", Step::commit(3));
        r = send("POST", part + "0", "abcdef", QStringLiteral("<own>"), "application/octet-stream");
        QCOMPARE(r.json(), (QJsonObject{{"offset", 3}}));
        // An offset of -1 is expected to report the current offset, 3, without advancing it.
        r = send("POST", part + "-1", QByteArray(1, '\0'), QStringLiteral("<own>"), "application/octet-stream");
        QCOMPARE(r.json(), (QJsonObject{{"offset", 3}}));
        // Offset 5 does not match the committed offset 3, so the part is refused with 409.
        r = send("POST", part + "5", "xyz", QStringLiteral("<own>"), "application/octet-stream");
        QCOMPARE(r.status, 409);
        r = send("POST", "/sessions/" + sid + "/upload/complete", "{}");
        QCOMPARE(r.json().value("error").toString(), QStringLiteral("upload_incomplete"));
        // Resuming at offset 3 with 7 bytes gives 3 + 7 = 10, the size declared at init.
        r = send("POST", part + "3", "defghij", QStringLiteral("<own>"), "application/octet-stream");
        QCOMPARE(r.json(), (QJsonObject{{"offset", 10}}));
        r = send("POST", "/sessions/" + sid + "/upload/complete", "{}");
        QCOMPARE(r.status, 200);
        QCOMPARE(svc->committedBytes(sid), keep ? QByteArray("abcdefghij") : QByteArray());
        QCOMPARE(svc->committedSize(sid), 10);
        QCOMPARE(svc->committedSha256(sid), QCryptographicHash::hash("abcdefghij", QCryptographicHash::Sha256));
        QVERIFY(svc->uploadCompleted(sid));
        // A completed upload moves its session to QUEUED.
        QCOMPARE(svc->session(sid).value("status").toString(), QStringLiteral("QUEUED"));
    }

    void chunkRouteRefusesWhenNotRecording()
    {
        const QString ev = svc->addEvent({{"name", "Done"}}).value("id").toString();
        const QString sid = svc->addSession(ev, {{"status", "DONE"}}).value("id").toString();
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // The structured bindings yield const char* pairs, and the QByteArray concatenation builds
        // each Content-Disposition value.
        for (const auto &[name, value] : {std::pair{"idx", "0"}, std::pair{"start", "0"}}) {
            QHttpPart p;
            p.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"") + name + "\"");
            p.setBody(value);
            multi->append(p);
        }
        QHttpPart f;
        f.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"chunk\"; filename=\"c0.m4a\"");
        f.setBody("aac");
        multi->append(f);
        QNetworkReply *reply = nam->post(request("/sessions/" + sid + "/chunks", token), multi);
        multi->setParent(reply);
        const Result r = finish(reply);
        QCOMPARE(r.status, 409);
        QCOMPARE(r.json(), (QJsonObject{{"error", "not_recording"}}));
        QVERIFY(svc->chunks(sid).isEmpty());
        // An unknown session id gets 404 rather than 409.
        QCOMPARE(send("POST", "/sessions/nope/finish", R"({"durationSec":1})").status, 404);
    }

    void waitOnLoopSeesRequests()
    {
        QNetworkReply *reply = nam->get(request("/auth/me", token));
        // QNetworkAccessManager writes the request only once the event loop runs, so this passes
        // only if the wait processes events while it polls.
        QVERIFY(svc->waitForRequestsOnLoop("GET", "/api/auth/me", 1));
        QCOMPARE(finish(reply).status, 200);
    }
};

// QTEST_GUILESS_MAIN supplies the QCoreApplication whose event loop the spies, QTRY macros and
// loopback server all rely on.
QTEST_GUILESS_MAIN(TstFakeService)
#include "tst_fakeservice.moc"
