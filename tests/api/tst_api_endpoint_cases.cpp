// The endpoint rules that need more than one table row: pending sign-ins,
// replies without a usable token, query and multipart details, live chunks
// against the service's route, and identifiers that cannot be a segment.
#include "api_fixture.h"
#include "app_services.h"

using namespace quillory;
using namespace quillory::test;
using fake::Step;

// Each slot gets a fresh ApiFixture from init() and drops it in cleanup(), so scripted routes, the
// request log, the secret store and preferences never carry over between tests.
class TstApiEndpointCases : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;
    // Path of a five-byte file holding "AUDIO", rewritten for each test and used as the upload
    // payload.
    QString m_file;

private slots:
    void init();
    void cleanup() { f.reset(); }
    void registerVerifyPendingStoresNothing();
    void forgotVerifyPending();
    void signInRepliesNeedATextToken_data();
    void signInRepliesNeedATextToken();
    void socialLoginWithoutTokenAdoptsNothing();
    void readNotifsAllSendsOnlyAll();
    void docsWithoutEventAsksForStandalone();
    void searchSendsTheExactText();
    void uploadDocWithoutAudience();
    void chunkAgainstTheServiceRoute();
    void chunkOfMissingFileFailsWithoutRequest();
    void dotSegmentIdsAreRefused();
};

// moc cannot read raw string literals; it only needs the declarations.
#ifndef Q_MOC_RUN

void TstApiEndpointCases::init()
{
    f = std::make_unique<ApiFixture>();
    m_file = f->writeFile(QStringLiteral("payload.bin"), "AUDIO");
}

void TstApiEndpointCases::registerVerifyPendingStoresNothing()
{
    // The reply carries a token ("T9") next to "pending":true; the checks below show that pending
    // wins and the token is not adopted.
    f->svc->script("POST", QStringLiteral("/api/auth/register/verify"),
        Step::reply(200, R"({"pending":true,"org":"Acme","orgPending":true,"token":"T9"})"));
    const auto result = awaitTask(f->api().registerVerify(QStringLiteral("a@x.io"), QStringLiteral("123456")));
    QVERIFY(!result.ok);
    // Org and orgPending still reach the result even though ok is false.
    QCOMPARE(result.org, std::optional<QString>(QStringLiteral("Acme")));
    QVERIFY(result.orgPending);
    QVERIFY(!f->api().signedIn());
    QVERIFY(f->secrets->values.isEmpty());
    // Besides the signed-in flag, neither the secret store nor the "user" preference may hold
    // anything after a pending reply.
    QVERIFY(!app::services().prefs().has(QStringLiteral("user")));
}

void TstApiEndpointCases::forgotVerifyPending()
{
    f->svc->script("POST", QStringLiteral("/api/auth/forgot/verify"), Step::reply(200, R"({"pending":true})"));
    // A pending reply makes forgotVerify return false.
    QVERIFY(!awaitTask(f->api().forgotVerify(QStringLiteral("a@x.io"), QStringLiteral("1"), QStringLiteral("p"))));
    QVERIFY(!f->api().signedIn());
}

// Each row is a 200 reply whose token is absent, not text, empty, or text that cannot stand as a
// bearer token, such as one with CR LF that would split a header line.
void TstApiEndpointCases::signInRepliesNeedATextToken_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("no token") << QByteArray(R"({"user":{"id":"u"}})");
    QTest::newRow("null token") << QByteArray(R"({"token":null})");
    QTest::newRow("number token") << QByteArray(R"({"token":5})");
    QTest::newRow("empty token") << QByteArray(R"({"token":""})");
    QTest::newRow("header injection") << QByteArray(R"({"token":"abc\r\nX-Injected: yes"})");
    QTest::newRow("blank inside") << QByteArray(R"({"token":"ab cd"})");
    QTest::newRow("padding not at the end") << QByteArray(R"({"token":"ab=cd"})");
    QTest::newRow("not an object") << QByteArray("[]");
}

void TstApiEndpointCases::signInRepliesNeedATextToken()
{
    QFETCH(QByteArray, reply);
    f->svc->script("POST", QStringLiteral("/api/auth/login"), Step::reply(200, reply));
    const auto failure = failureOf(f->api().login(QStringLiteral("a@x.io"), QStringLiteral("p")));
    QVERIFY(failure);
    // The HTTP status was 200, so the failure comes from the client's own reply check rather than
    // an ApiError from the service.
    QVERIFY(!apiErrorOf(failure));
    QVERIFY(!f->api().signedIn());
    QVERIFY(f->secrets->values.isEmpty());
}

void TstApiEndpointCases::socialLoginWithoutTokenAdoptsNothing()
{
    f->svc->script("POST", QStringLiteral("/api/auth/firebase"),
        Step::reply(200, R"({"token":null,"pending":true,"org":"Acme"})"));
    // socialLogin hands back the raw reply even without a token, so the caller can still read
    // "org" and "pending".
    const QJsonObject reply = awaitTask(f->api().socialLogin(QStringLiteral("id")));
    QCOMPARE(reply.value(QStringLiteral("org")).toString(), QStringLiteral("Acme"));
    QVERIFY(!f->api().signedIn());
}

void TstApiEndpointCases::readNotifsAllSendsOnlyAll()
{
    f->signIn();
    f->svc->script("POST", QStringLiteral("/api/notifications/read"), Step::reply(200, "{}"));
    // Both all=true and an id list are passed; the body holds only "all" and the ids are dropped.
    awaitTask(f->api().readNotifs(true, {QStringLiteral("n1")}));
    QCOMPARE(f->lastRequest().jsonValue(), parse(R"({"all":true})"));
}

void TstApiEndpointCases::docsWithoutEventAsksForStandalone()
{
    f->signIn();
    f->svc->script("GET", QStringLiteral("/api/docs"), Step::reply(200, R"({"items":[]})"));
    awaitTask(f->api().docs());
    // With no event id, docs() asks for standalone documents instead of sending eventId.
    QCOMPARE(f->lastRequest().query, QByteArray("standalone=1"));
}

void TstApiEndpointCases::searchSendsTheExactText()
{
    f->signIn();
    f->svc->script("GET", QStringLiteral("/api/search"), Step::reply(200, R"({"items":[]})"));
    awaitTask(f->api().search(QStringLiteral("a b&c+d")));
    const auto req = f->lastRequest();
    // A space becomes %20 rather than '+', and '&' and '+' are percent-encoded, so "a b&c+d" gives
    // q=a%20b%26c%2Bd. The single query item shows that '&' did not split it.
    QCOMPARE(req.query, QByteArray("q=a%20b%26c%2Bd"));
    QCOMPARE(req.queryValue(QStringLiteral("q")), QStringLiteral("a b&c+d"));
    QCOMPARE(req.queryItems().size(), 1);
}

void TstApiEndpointCases::uploadDocWithoutAudience()
{
    f->signIn();
    f->svc->script("POST", QStringLiteral("/api/docs/upload"), Step::reply(200, R"({"delivered":0})"));
    // An empty event id sends no eventId part, and an absent audience still sends empty everyone
    // and emails fields. The quotes in the file name go out as %22, and the content type follows
    // the .docx extension.
    awaitTask(f->api().uploadDoc(QString(), m_file, QStringLiteral("minutes \"v2\".docx")));
    const auto req = f->lastRequest();
    QCOMPARE(describe(req.parts),
        (QStringList{"everyone=", "emails=",
            "file|minutes %22v2%22.docx|application/vnd.openxmlformats-officedocument."
            "wordprocessingml.document|AUDIO"}));
}

void TstApiEndpointCases::chunkAgainstTheServiceRoute()
{
    f->signIn();
    // The event and session live in the fake's own store, so its real chunk route answers here
    // instead of a scripted reply.
    const QJsonObject event = f->svc->addEvent(obj(R"({"name":"Weekly","kind":"MEETING"})"));
    const QJsonObject session = f->svc->addSession(event.value("id").toString(), obj(R"({"status":"RECORDING"})"));
    const QString id = session.value("id").toString();
    awaitTask(f->api().chunk(id, 0, 0, m_file));
    awaitTask(f->api().chunk(id, 1, 30, m_file));
    const auto chunks = f->svc->chunks(id);
    QCOMPARE(chunks.size(), 2);
    QCOMPARE(chunks[1].idx, 1);
    QCOMPARE(chunks[1].start, QStringLiteral("30"));
    // The part name comes from the index, so idx 1 gives c1.m4a, and the start offset travels as
    // the text "30".
    QCOMPARE(chunks[1].fileName, QStringLiteral("c1.m4a"));
    QCOMPARE(chunks[1].bytes, QByteArray("AUDIO"));

    const QJsonObject done = f->svc->addSession(event.value("id").toString(), obj(R"({"status":"DONE"})"));
    // A DONE session makes the service refuse the chunk; the refusal surfaces as an ApiError whose
    // code is "not_recording".
    const auto error = apiErrorOf(failureOf(f->api().chunk(done.value("id").toString(), 2, 60, m_file)));
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("not_recording"));
}

void TstApiEndpointCases::chunkOfMissingFileFailsWithoutRequest()
{
    f->signIn();
    // A missing file fails before anything is sent; signIn cleared the log, so a count of zero
    // means no request at all.
    QVERIFY(failureOf(f->api().chunk(QStringLiteral("s1"), 0, 0, f->dir.filePath(QStringLiteral("gone.m4a")))));
    QCOMPARE(f->svc->requestCount(), 0);
}

void TstApiEndpointCases::dotSegmentIdsAreRefused()
{
    f->signIn();
    // ".." cannot be a path segment, so deleteEvent throws std::invalid_argument and sends
    // nothing.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, awaitTask(f->api().deleteEvent(QStringLiteral(".."))));
    QCOMPARE(f->svc->requestCount(), 0);
}

#endif

QTEST_GUILESS_MAIN(TstApiEndpointCases)
#include "tst_api_endpoint_cases.moc"
