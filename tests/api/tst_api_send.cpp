// The client's reply rules, headers per call family, time-outs, redirects
// and the sign-in state (restore, store, sign-out) against the fake service.
#include "api_fixture.h"
#include "app_services.h"

#include "app_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

using namespace quillory;
using namespace quillory::test;
using app::ApiError;
using fake::Step;

namespace {
// This user record is stored in prefs by the restore tests. Its name "Ann" and its email are the
// values they check after restore.
const QString kUserJson = QStringLiteral(R"({"id":"u1","name":"Ann","email":"ann@example.com"})");
}

// The client's reply handling and sign-in state are checked against the fake service. The
// fixture's clock, secret store and last-request capture let each slot see timers, stored secrets
// and outgoing headers.
class TstApiSend : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;

private slots:
    // Each slot gets a fresh fixture that starts signed out. Slots call signIn when they need a
    // token.
    void init() { f = std::make_unique<ApiFixture>(); }
    void cleanup() { f.reset(); }

    // Any status from 200 to 299 is success, and the body is decoded as by decodeJson, so an empty
    // or non-JSON body gives Undefined. Any other status, 300 included, fails with an ApiError
    // carrying that status. Its code is the body's "error" string, or "request_failed" when that
    // member is missing, not text, or null.
    void sendRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorStatus"); // -1: success
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QJsonValue>("result");
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("200 empty body -> absent") << 200 << QByteArray() << -1 << "" << absent;
        QTest::newRow("201 object") << 201 << QByteArray(R"({"a":1})") << -1 << "" << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("299 bare null") << 299 << QByteArray("null") << -1 << "" << QJsonValue(QJsonValue::Null);
        QTest::newRow("200 not json -> absent") << 200 << QByteArray("<p>x</p>") << -1 << "" << absent;
        QTest::newRow("500 html") << 500 << QByteArray("<html>boom</html>") << 500 << "request_failed" << absent;
        QTest::newRow("404 with code") << 404 << QByteArray(R"({"error":"not_found"})") << 404 << "not_found" << absent;
        QTest::newRow("409 error not text") << 409 << QByteArray(R"({"error":5})") << 409 << "request_failed" << absent;
        QTest::newRow("400 error null") << 400 << QByteArray(R"({"error":null})") << 400 << "request_failed" << absent;
        QTest::newRow("300 is no success") << 300 << QByteArray("{}") << 300 << "request_failed" << absent;
    }
    void sendRules()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorStatus);
        QFETCH(QString, errorCode);
        QFETCH(QJsonValue, result);
        f->signIn();
        f->svc->script("GET", QStringLiteral("/api/probe"), Step::reply(status, body));
        QJsonValue got;
        // The value is kept through got, since failureOf is used here only for the failure.
        auto fetch = [&]() -> QCoro::Task<void> { got = co_await f->api().get(QStringLiteral("/probe")); };
        const auto failure = failureOf(fetch());
        if (errorStatus < 0) {
            QVERIFY(!failure);
            QCOMPARE(got.type(), result.type());
            QCOMPARE(got, result);
        } else {
            const auto error = apiErrorOf(failure);
            QVERIFY(error);
            QCOMPARE(error->status(), errorStatus);
            QCOMPARE(error->code(), errorCode);
        }
        // None of these statuses is 401, so the session survives every row.
        QVERIFY(f->api().signedIn());
    }

    // On a 401 the client clears the token, the user, the stored secret and the user pref, and
    // emits signedInChanged once, all before it calls the onUnauthorized handler. The handler
    // records what it sees to prove that order.
    void unauthorizedSignsOutBeforeHandler()
    {
        const QString token = f->signIn();
        QVERIFY(f->secrets->values.contains(QStringLiteral("token")));
        QVERIFY(app::services().prefs().has(QStringLiteral("user")));
        int runs = 0;
        bool clearedFirst = false;
        f->api().setOnUnauthorized([&] {
            ++runs;
            clearedFirst = !f->api().signedIn() && !f->api().hasUser()
                && !f->secrets->values.contains(QStringLiteral("token"))
                && !app::services().prefs().has(QStringLiteral("user"));
        });
        QSignalSpy signedIn(&f->api(), &Api::signedInChanged);
        f->svc->script("GET", QStringLiteral("/api/events"), Step::error(401, QStringLiteral("session_expired")));
        const auto error = apiErrorOf(failureOf(f->api().events()));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(error->code(), QStringLiteral("session_expired"));
        QCOMPARE(runs, 1);
        QVERIFY(clearedFirst);
        QCOMPARE(signedIn.count(), 1);
        Q_UNUSED(token);
    }

    // A 401 from login means wrong credentials, not an expired session. The handler does not run,
    // and the existing token stays both in memory and in the secret store.
    void unauthorizedSignInCallKeepsSession()
    {
        const QString token = f->signIn();
        int runs = 0;
        f->api().setOnUnauthorized([&] { ++runs; });
        const auto error
            = apiErrorOf(failureOf(f->api().login(QStringLiteral("ann@example.com"), QStringLiteral("wrong"))));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(error->code(), QStringLiteral("invalid_credentials"));
        QCOMPARE(runs, 0);
        QCOMPARE(f->api().token(), token);
        QCOMPARE(f->secrets->values.value(QStringLiteral("token")), token);
    }

    // A 401 for a request that went out with an older token must not end the session that a later
    // login set up. Only the current token's rejection signs out.
    void unauthorizedForOlderTokenKeepsNewSession()
    {
        const QString first = f->signIn();
        int runs = 0;
        f->api().setOnUnauthorized([&] { ++runs; });
        // The request goes out with the first token and is answered late...
        f->svc->script("GET", QStringLiteral("/api/events"), Step::delay(1500));
        auto pending = f->api().events();
        // Waiting until the service has logged the request ensures it left with the first token
        // before login replaced it.
        QVERIFY(f->svc->waitForRequestsOnLoop("GET", QStringLiteral("/api/events"), 1));
        // ...after a new sign-in replaced the session and the old token died.
        awaitTask(f->api().login(QStringLiteral("ann@example.com"), QStringLiteral("secret-pw1")));
        const QString second = f->api().token();
        QVERIFY(second != first);
        // Revoking the first token makes the late reply a 401.
        f->svc->revokeToken(first);
        const auto error = apiErrorOf(failureOf(std::move(pending)));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(runs, 0);
        QCOMPARE(f->api().token(), second);
        QCOMPARE(f->secrets->values.value(QStringLiteral("token")), second);
    }

    // The fixture's clock drives the client's timer. At 59 s the request is still pending, and the
    // 60th second fails it with ApiError(0, network). f->timeouts shows that exactly one timer was
    // armed, for 60 s.
    void stallTimesOutAndAborts()
    {
        f->signIn();
        f->svc->script("GET", QStringLiteral("/api/events"), Step::stall());
        auto events = f->api().events();
        QVERIFY(f->svc->waitForRequestsOnLoop("GET", QStringLiteral("/api/events"), 1));
        f->clock.advance(std::chrono::seconds(59));
        // The service marks the request stalled just after logging it.
        QTRY_COMPARE(f->svc->stalledCount(), 1);
        QVERIFY(!events.isReady());
        f->clock.advance(std::chrono::seconds(1));
        const auto error = apiErrorOf(failureOf(std::move(events)));
        QVERIFY(error);
        QCOMPARE(error->status(), 0);
        QCOMPARE(error->code(), QStringLiteral("network"));
        QCOMPARE(f->timeouts, std::vector<milliseconds>{std::chrono::seconds(60)});
        // The reply was aborted: the service sees the connection go.
        QTRY_COMPARE_WITH_TIMEOUT(f->svc->stalledCount(), 0, 10000);
        // The held request is let go before the fixture is destroyed.
        f->svc->releaseStalls();
        QVERIFY(f->api().signedIn());
    }

    // A refused connection maps to status 0 and code "network", the same as a time-out.
    void connectionRefusedIsNetwork()
    {
        f->signIn();
        f->svc->stop();
        const auto error = apiErrorOf(failureOf(f->api().get(QStringLiteral("/events"))));
        QVERIFY(error);
        QCOMPARE(error->toString(), QStringLiteral("ApiError(0, network)"));
    }

    // Standard calls send X-Timezone and X-Lang, plus Authorization when signed in. The sign-in
    // family sends neither, and authConfig also drops Content-Type.
    void headersPerFamily_data()
    {
        QTest::addColumn<int>("call"); // 0 std signed in, 1 std signed out, 2 sign-in family, 3 authConfig
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("zoneAndLang");
        QTest::addColumn<bool>("contentType");
        QTest::newRow("std, signed in") << 0 << true << true << true;
        QTest::newRow("std, signed out") << 1 << false << true << true;
        QTest::newRow("sign-in family") << 2 << false << false << true;
        QTest::newRow("authConfig") << 3 << false << false << false;
    }
    void headersPerFamily()
    {
        QFETCH(int, call);
        QFETCH(bool, auth);
        QFETCH(bool, zoneAndLang);
        QFETCH(bool, contentType);
        // Only row 1 stays signed out, so the standard call goes out without Authorization.
        const QString token = call == 1 ? QString() : f->signIn();
        f->api().setTimeZone(QStringLiteral("Europe/Berlin"));
        app::services().i18n().load(QStringLiteral("de"));
        // The wildcard script answers every /api route with 200 "{}", so the call family alone
        // decides the headers.
        f->svc->script("*", QStringLiteral("/api/**"), Step::reply(200, "{}"));
        switch (call) {
        case 0:
        case 1:
            // post without a body still sends Content-Type application/json in the standard
            // family.
            awaitTask(f->api().post(QStringLiteral("/m/push/test")));
            break;
        case 2:
            awaitTask(f->api().forgotStart(QStringLiteral("ann@example.com")));
            break;
        default:
            awaitTask(f->api().authConfig());
            break;
        }
        const auto req = f->lastRequest();
        QCOMPARE(req.hasHeader("Authorization"), auth);
        if (auth)
            QCOMPARE(req.header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(req.hasHeader("X-Timezone"), zoneAndLang);
        QCOMPARE(req.hasHeader("X-Lang"), zoneAndLang);
        if (zoneAndLang) {
            QCOMPARE(req.header("X-Timezone"), QByteArray("Europe/Berlin"));
            QCOMPARE(req.header("X-Lang"), QByteArray("de"));
        }
        QCOMPARE(req.hasHeader("Content-Type"), contentType);
        if (contentType)
            QCOMPARE(req.header("Content-Type"), QByteArray("application/json"));
        // Every family names this client and the interface language, not
        // Qt's defaults.
        QCOMPARE(req.header("User-Agent"), QByteArray("Quillory/" QUILLORY_VERSION));
        QCOMPARE(req.header("Accept-Language"), QByteArray("de"));
    }

    // While signed out, the service answers events with 401. No token was sent, so there is no
    // session to end and the handler does not run.
    void unauthorizedWhileSignedOutDoesNotSignOutAgain()
    {
        int runs = 0;
        f->api().setOnUnauthorized([&] { ++runs; });
        const auto error = apiErrorOf(failureOf(f->api().events()));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QVERIFY(!f->lastRequest().hasHeader("Authorization"));
        QCOMPARE(runs, 0);
    }

    // A reply that is not whole is a network failure like any other: one cut
    // off mid-body after its status, or one beyond the cap of its kind (JSON,
    // raw bytes), counted as it arrives rather than held in memory.
    void brokenReplyIsNetworkFailure_data()
    {
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<int>("kind");
        QTest::newRow("json cut mid-body") << false << 0;
        QTest::newRow("bytes cut mid-body") << true << 0;
        QTest::newRow("json without end") << false << 1;
        QTest::newRow("json announced over 32 MiB") << false << 2;
        QTest::newRow("bytes announced over 256 MiB") << true << 3;
    }
    void brokenReplyIsNetworkFailure()
    {
        QFETCH(bool, bytes);
        QFETCH(int, kind);
        f->signIn();
        // steps is indexed by kind. Rows 2 and 3 announce one byte over each cap: (32 << 20) + 1 =
        // 33554433 bytes for JSON, and (256 << 20) + 1 for raw bytes.
        const Step steps[] = {Step::cutReply(), Step::stream(1 << 20, 0), Step::announce((32 << 20) + 1),
            Step::announce((256 << 20) + 1)};
        f->svc->script("GET", QStringLiteral("/api/events"), steps[kind]);
        const auto failure = bytes ? failureOf(f->api().bytes(QStringLiteral("/events")))
                                   : failureOf(f->api().get(QStringLiteral("/events")));
        const auto error = apiErrorOf(failure);
        QVERIFY(error);
        QCOMPARE(error->toString(), QStringLiteral("ApiError(0, network)"));
        // A broken reply is a network failure only; it does not end the session.
        QVERIFY(f->api().signedIn());
    }

    // The 60 s limit counts from the start of the request, not from the last byte. A body that
    // keeps trickling in still fails once 60 s have passed in all.
    void timeOutCoversTheWholeReply()
    {
        f->signIn();
        // Headers at once, then a byte now and then, for ever.
        f->svc->script("GET", QStringLiteral("/api/events"), Step::stream(1, 20));
        auto events = f->api().get(QStringLiteral("/events"));
        QVERIFY(f->svc->waitForRequestsOnLoop("GET", QStringLiteral("/api/events"), 1));
        f->clock.advance(std::chrono::seconds(59));
        QVERIFY(!events.isReady());
        f->clock.advance(std::chrono::seconds(1));
        const auto error = apiErrorOf(failureOf(std::move(events)));
        QVERIFY(error);
        QCOMPARE(error->toString(), QStringLiteral("ApiError(0, network)"));
    }

    // Qt's HTTP layer would send a request again on a new connection when
    // the first closed before any reply; only the client's own rules retry.
    void requestWithBodyGoesOutOncePerCall_data()
    {
        QTest::addColumn<bool>("multipart");
        QTest::newRow("json post") << false;
        QTest::newRow("multipart chunk") << true;
    }
    void requestWithBodyGoesOutOncePerCall()
    {
        QFETCH(bool, multipart);
        f->signIn();
        const QString route = multipart ? QStringLiteral("/api/sessions/s1/chunks") : QStringLiteral("/api/probe");
        // drop makes the service close the connection without answering, which is the case where
        // Qt's layer would send the request again.
        f->svc->script("POST", route, Step::drop());
        const QString chunk = f->writeFile(QStringLiteral("c0.aac"), QByteArray(4000, 'a'));
        const auto failure = multipart ? failureOf(f->api().chunk(QStringLiteral("s1"), 0, 0, chunk))
                                       : failureOf(f->api().post(QStringLiteral("/probe"), QJsonObject{{"a", 1}}));
        const auto error = apiErrorOf(failure);
        QVERIFY(error);
        QCOMPARE(error->toString(), QStringLiteral("ApiError(0, network)"));
        // Nothing was sent again behind the caller's back.
        QCOMPARE(f->svc->requests("POST", route).size(), 1);
    }

    // Without setTimeZone, even a signed-out request sends the default zone as X-Timezone.
    void defaultZoneHeader()
    {
        f->svc->script("GET", QStringLiteral("/api/probe"), Step::reply(200, "{}"));
        awaitTask(f->api().get(QStringLiteral("/probe")));
        QCOMPARE(f->lastRequest().header("X-Timezone"), QByteArray("Asia/Bangkok"));
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        // A server on its own port answers with a redirect to the fake service
        // (another origin); the token must not reach it.
        QTcpServer redirector;
        QVERIFY(redirector.listen(QHostAddress::LocalHost, 0));
        const QByteArray target = f->svc->apiUrl(QStringLiteral("/events")).toUtf8();
        connect(&redirector, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = redirector.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, target] {
                // The redirect is only written once the whole request head, ending in a blank
                // line, has arrived, since readyRead may deliver it in pieces.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 302 Found\r\nLocation: " + target + "\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
            });
        });
        // The Api is replaced by one whose origin is the redirector. It shares f->secrets, so
        // restore reads the token inserted next.
        quillory::app::services().setApi(
            quillory::app::services().makeApi(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(redirector.serverPort())),
                std::make_unique<quillory::test::FakeSecretStore>(f->secrets)));
        f->secrets->values.insert(QStringLiteral("token"), QStringLiteral("tok-secret"));
        awaitTask(f->api().restore());
        const auto failure = failureOf(f->api().get(QStringLiteral("/events")));
        QVERIFY(failure);
        // The fake service counting no requests shows that the 302 was not followed.
        QCOMPARE(f->svc->requestCount(), 0);
    }

    // Every request with the service's headers sends them in one order, the
    // upload's parts too. Read off the wire: the fake service does not keep
    // the order of headers.
    void headersInOneOrder()
    {
        QTcpServer origin;
        QVERIFY(origin.listen(QHostAddress::LocalHost, 0));
        QList<QByteArray> heads;
        connect(&origin, &QTcpServer::newConnection, this, [&] {
            // All pending connections are drained on each newConnection signal.
            while (QTcpSocket *socket = origin.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, &heads] {
                    *buffer += socket->readAll();
                    // The loop handles as many whole requests as the buffer holds: a head up to
                    // the blank line, then Content-Length body bytes. An incomplete request waits
                    // for more data.
                    for (;;) {
                        const qsizetype end = buffer->indexOf("\r\n\r\n");
                        if (end < 0)
                            return;
                        const QByteArray head = buffer->left(end);
                        qsizetype length = 0;
                        for (const QByteArray &line : head.split('\n')) {
                            if (line.toLower().startsWith("content-length:"))
                                length = line.mid(15).trimmed().toLongLong();
                        }
                        if (buffer->size() < end + 4 + length)
                            return;
                        buffer->remove(0, end + 4 + length);
                        heads << head;
                        // The replies play the upload protocol. init names session s1, and a part
                        // answers offset 5, the length of the 5-byte file, so the client sends one
                        // part and then complete.
                        const QByteArray body = head.contains("/upload/init") ? R"({"session":{"id":"s1"}})"
                            : head.contains("/upload/part")                   ? R"({"offset":5})"
                                                                              : "{}";
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                });
            }
        });
        quillory::app::services().setApi(
            quillory::app::services().makeApi(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(origin.serverPort())),
                std::make_unique<quillory::test::FakeSecretStore>(f->secrets)));
        f->secrets->values.insert(QStringLiteral("token"), QStringLiteral("tok-secret"));
        awaitTask(f->api().restore());
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("12345");
        file.close();
        awaitTask(f->api().uploadIntoSession(QStringLiteral("s1"), file.fileName(), QStringLiteral("rec.m4a")));

        QCOMPARE(heads.size(), 3); // init, one part, complete
        // The first part goes to offset 0, given as a query parameter.
        QVERIFY(heads.at(1).startsWith("POST /api/sessions/s1/upload/part?offset=0 "));
        // ours lists the client's header names in the required order. From each head only these
        // names are picked out, in wire order, and compared, so every request, the part upload
        // included, must carry all five in this order.
        const QList<QByteArray> ours{"user-agent", "accept-language", "authorization", "x-timezone", "x-lang"};
        for (const QByteArray &head : heads) {
            QList<QByteArray> names;
            // mid(1) skips the request line.
            for (const QByteArray &line : head.split('\n').mid(1)) {
                const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
                if (ours.contains(name))
                    names << name;
            }
            QCOMPARE(names, ours);
        }
    }

    // restore reads the token from the secret store and the user from prefs. A user without a
    // token is dropped from prefs. A malformed or non-object user is ignored but left in prefs,
    // while its token still signs in.
    void restoreTable_data()
    {
        QTest::addColumn<QString>("token"); // empty: none stored
        QTest::addColumn<QString>("userText"); // empty: none stored
        QTest::addColumn<bool>("userKept");
        QTest::addColumn<bool>("userPrefAfter");
        QTest::newRow("token and user") << "tok" << kUserJson << true << true;
        QTest::newRow("token only") << "tok"
                                    << "" << false << false;
        QTest::newRow("user without token dropped") << "" << kUserJson << false << false;
        QTest::newRow("malformed user, token stays") << "tok"
                                                     << "{not json" << false << true;
        QTest::newRow("user not an object") << "tok"
                                            << "[1,2]" << false << true;
    }
    void restoreTable()
    {
        QFETCH(QString, token);
        QFETCH(QString, userText);
        QFETCH(bool, userKept);
        QFETCH(bool, userPrefAfter);
        if (!token.isEmpty())
            f->secrets->values.insert(QStringLiteral("token"), token);
        if (!userText.isEmpty())
            app::services().prefs().set(QStringLiteral("user"), userText);
        f->makeApi();
        awaitTask(f->api().restore());
        QCOMPARE(f->api().token(), token);
        QCOMPARE(f->api().signedIn(), !token.isEmpty());
        QCOMPARE(f->api().hasUser(), userKept);
        if (userKept)
            QCOMPARE(f->api().user().value(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
        QCOMPARE(app::services().prefs().has(QStringLiteral("user")), userPrefAfter);
        // restore works from storage alone: no request reaches the service.
        QCOMPARE(f->svc->requestCount(), 0);
    }

    // A stored token that fails the bearer check is treated as no token. The client is not signed
    // in, and the stored user is removed as in the "user without token" row. Later requests carry
    // neither Authorization nor the extra header line.
    void malformedStoredTokenIsIgnored()
    {
        f->secrets->values.insert(QStringLiteral("token"), QStringLiteral("tok\r\nX-Injected: yes"));
        app::services().prefs().set(QStringLiteral("user"), kUserJson);
        f->makeApi();
        awaitTask(f->api().restore());
        QVERIFY(!f->api().signedIn());
        QVERIFY(!f->api().hasUser());
        QVERIFY(!app::services().prefs().has(QStringLiteral("user")));
        awaitTask(f->api().get(QStringLiteral("/auth/config")));
        QVERIFY(!f->lastRequest().hasHeader("Authorization"));
        QVERIFY(!f->lastRequest().hasHeader("X-Injected"));
    }

    // useToken refuses a malformed token before any request is sent. The failure is not an
    // ApiError, and nothing is stored.
    void useTokenRefusesAMalformedToken()
    {
        const auto failure = failureOf(f->api().useToken(QStringLiteral("abc\r\nX-Injected: yes")));
        QVERIFY(failure);
        QVERIFY(!apiErrorOf(failure));
        QVERIFY(!f->api().signedIn());
        QVERIFY(f->secrets->values.isEmpty());
        QCOMPARE(f->svc->requestCount(), 0);
    }

    // Signing in emits signedInChanged and userChanged once each and puts the token only in the
    // secret store, never in prefs. A new Api over the same storage then restores both the token
    // and the user.
    void signInStoresTokenInSecretsAndRestartRestores()
    {
        QSignalSpy signedIn(&f->api(), &Api::signedInChanged);
        QSignalSpy user(&f->api(), &Api::userChanged);
        const QString token = f->signIn();
        QVERIFY(!token.isEmpty());
        QCOMPARE(signedIn.count(), 1);
        QCOMPARE(user.count(), 1);
        QCOMPARE(f->secrets->values.value(QStringLiteral("token")), token);
        QVERIFY(!app::services().prefs().has(QStringLiteral("token"))); // never in the preference file
        QVERIFY(!QFile(f->services.prefsPath()).readAll().contains(token.toUtf8()));
        f->makeApi();
        awaitTask(f->api().restore());
        QCOMPARE(f->api().token(), token);
        QCOMPARE(f->api().user().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    }

    void logoutClearsEverything()
    {
        f->signIn();
        awaitTask(f->api().logout());
        QVERIFY(!f->api().signedIn());
        QVERIFY(!f->api().hasUser());
        QVERIFY(f->secrets->values.isEmpty());
        QVERIFY(!app::services().prefs().has(QStringLiteral("user")));
    }

    // When writing the secret fails, the session works from memory only. After a restart there is
    // no token, so the stored user is dropped as well.
    void failedSecretWriteKeepsTokenInMemoryOnly()
    {
        f->secrets->failWrites = true;
        const QString token = f->signIn();
        QVERIFY(f->api().signedIn());
        QVERIFY(f->secrets->values.isEmpty());
        f->makeApi();
        awaitTask(f->api().restore());
        QVERIFY(!f->api().signedIn());
        QVERIFY(!app::services().prefs().has(QStringLiteral("user"))); // dropped with the missing token
        Q_UNUSED(token);
    }

    // useToken checks the token with /api/auth/me. Only on success does it store the token and
    // take the returned user.
    void useTokenRefreshesUser()
    {
        const QString id
            = f->svc->addUser(QStringLiteral("bo@example.com"), QStringLiteral("pw-123456"), QStringLiteral("Bo"));
        const QString token = f->svc->issueToken(id);
        awaitTask(f->api().useToken(token));
        QCOMPARE(f->api().token(), token);
        QCOMPARE(f->api().user().value(QStringLiteral("name")).toString(), QStringLiteral("Bo"));
        QCOMPARE(f->secrets->values.value(QStringLiteral("token")), token);
        const auto req = f->lastRequest();
        QCOMPARE(req.path, QByteArray("/api/auth/me"));
        QCOMPARE(req.header("Authorization"), "Bearer " + token.toUtf8());
    }

    // The stale token is unknown to the service, so /auth/me answers 401. The handler runs once,
    // and the token, secret and user pref are all cleared.
    void useTokenRejectedSignsOut()
    {
        int runs = 0;
        f->api().setOnUnauthorized([&] { ++runs; });
        f->secrets->values.insert(QStringLiteral("token"), QStringLiteral("stale"));
        app::services().prefs().set(QStringLiteral("user"), kUserJson);
        awaitTask(f->api().restore());
        const auto error = apiErrorOf(failureOf(f->api().useToken(f->api().token())));
        QVERIFY(error);
        QCOMPARE(error->status(), 401);
        QCOMPARE(runs, 1);
        QVERIFY(!f->api().signedIn());
        QVERIFY(f->secrets->values.isEmpty());
        QVERIFY(!app::services().prefs().has(QStringLiteral("user")));
    }

    // A failure other than 401 keeps the token in memory but leaves the secret store untouched.
    void useTokenFailureKeepsTokenInMemoryOnly()
    {
        f->svc->script("GET", QStringLiteral("/api/auth/me"), Step::error(500, QStringLiteral("boom")));
        QVERIFY(failureOf(f->api().useToken(QStringLiteral("fresh"))));
        QCOMPARE(f->api().token(), QStringLiteral("fresh"));
        QVERIFY(f->secrets->values.isEmpty());
    }

    // After initAppLibrary, QML sees Api in the Quillory module. Its signedIn and user bindings
    // follow the change signals, and absUrl can be called from QML against the fake service's
    // origin.
    void qmlSeesTheSignInState()
    {
        QQmlEngine engine;
        app::initAppLibrary(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Quillory\nQtObject {\n"
                          "  property bool signedIn: Api.signedIn\n"
                          "  property string name: Api.user.name || \"\"\n"
                          "  property string media: Api.absUrl(\"/m/a.mp3\")\n}\n",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // With no user yet, the "|| \"\"" fallback keeps name empty; only signedIn is checked
        // before signing in.
        QCOMPARE(object->property("signedIn").toBool(), false);
        QCOMPARE(object->property("media").toString(), f->svc->origin().toString() + QStringLiteral("/m/a.mp3"));
        f->signIn();
        QCOMPARE(object->property("signedIn").toBool(), true);
        QCOMPARE(object->property("name").toString(), QStringLiteral("Ann"));
    }

    // bytes returns a 2xx body unchanged. The 10-byte length keeps the 0xff byte and the trailing
    // NUL, which a C string would cut off. On error the body's "error" member is never read, so
    // the code is always "request_failed".
    void bytesRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code"); // empty: success
        QTest::newRow("2xx raw bytes") << 200 << QByteArray("%PDF-1.7\xff\x00", 10) << "";
        QTest::newRow("error ignores body code") << 403 << QByteArray(R"({"error":"forbidden"})") << "request_failed";
        QTest::newRow("401 signs out") << 401 << QByteArray(R"({"error":"x"})") << "request_failed";
    }
    void bytesRules()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        f->signIn();
        f->svc->script("GET", QStringLiteral("/api/blob"), Step::reply(status, body));
        QByteArray got;
        auto fetch = [&]() -> QCoro::Task<void> { got = co_await f->api().bytes(QStringLiteral("/blob")); };
        const auto failure = failureOf(fetch());
        if (code.isEmpty()) {
            QVERIFY(!failure);
            QCOMPARE(got, body);
        } else {
            const auto error = apiErrorOf(failure);
            QVERIFY(error);
            QCOMPARE(error->status(), status);
            QCOMPARE(error->code(), code);
        }
        // Only the 401 row ends the session; other errors leave it signed in.
        QCOMPARE(f->api().signedIn(), status != 401);
    }
};

QTEST_GUILESS_MAIN(TstApiSend)
#include "tst_api_send.moc"
