// One row per endpoint method: the request the fake service received
// (method, encoded path, query, header family, JSON body or multipart parts,
// time-out) and what the method made of the reply, including the error when
// the member it returns is missing.
#include "api_fixture.h"

#include <functional>

using namespace quillory;
using namespace quillory::test;
using fake::Step;

using EndpointCall = std::function<QCoro::Task<QJsonValue>(Api &, QString file)>;
// Registers the call type with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(EndpointCall)

namespace {
// Only Std requests must carry Authorization, X-Timezone and X-Lang; endpoint() asserts that
// SignIn and Bare requests carry none of them, even though the fixture is signed in.
enum Family { Std, SignIn, Bare };
// An undefined value marks rows that must send no body at all (size 0, no Content-Type). That is
// distinct from parse("{}"), an empty object that must be sent as JSON.
const QJsonValue kNoBody(QJsonValue::Undefined);

// Flattens RegisterResult into JSON so it can be compared with the result column. "org" is written
// only when set, so a reply without org gives {"ok":true,"orgPending":false}.
QJsonValue registerResult(const Api::RegisterResult &r)
{
    QJsonObject o{{"ok", r.ok}, {"orgPending", r.orgPending}};
    if (r.org)
        o.insert(QStringLiteral("org"), *r.org);
    return o;
}
} // namespace

// Wraps the given statements in a coroutine lambda taking the Api and the payload path. The
// statements must co_return something convertible to QJsonValue; most rows ignore the file.
#define CALL(body)                                                                                                     \
    EndpointCall([](Api &a, QString file) -> QCoro::Task<QJsonValue> {                                                 \
        Q_UNUSED(file);                                                                                                \
        body                                                                                                           \
    })

// Runs every endpoint_data row once against its own fixture, and again with a reply missing the
// row's member.
class TstApiEndpoints : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;
    QString m_file;

    // The parameters put parts last so most rows can omit it, while the table's columns put parts
    // right after body.
    void row(const char *name, EndpointCall call, QByteArray method, QByteArray path, QByteArray query, int family,
        QJsonValue body, int timeout, QByteArray reply, QJsonValue result, QString member = {}, QStringList parts = {});

private slots:
    void init();
    void cleanup() { f.reset(); }
    void endpoint_data();
    void endpoint();
};

// moc cannot read raw string literals; it only needs the declarations.
#ifndef Q_MOC_RUN

void TstApiEndpoints::row(const char *name, EndpointCall call, QByteArray method, QByteArray path, QByteArray query,
    int family, QJsonValue body, int timeout, QByteArray reply, QJsonValue result, QString member, QStringList parts)
{
    // Streams values in addColumn order, moving parts between body and timeout; QTest pairs values
    // with columns by position only.
    QTest::newRow(name) << call << method << path << query << family << body << parts << timeout << reply << result
                        << member;
}

void TstApiEndpoints::init()
{
    // Each row gets a fresh fixture, so the time-out list and request log start empty.
    f = std::make_unique<ApiFixture>();
    m_file = f->writeFile(QStringLiteral("payload.bin"), "AUDIO");
}

void TstApiEndpoints::endpoint_data()
{
    QTest::addColumn<EndpointCall>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("family");
    QTest::addColumn<QJsonValue>("body");
    // Expected multipart parts in describe() form; an empty list means the request is JSON or
    // bodiless.
    QTest::addColumn<QStringList>("parts");
    // Expected time-out in seconds; endpoint() requires it to be the only one recorded.
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QByteArray>("reply");
    // What the call lambda returns, compared with QCOMPARE.
    QTest::addColumn<QJsonValue>("result");
    QTest::addColumn<QString>("member"); // the member whose absence must fail the call

    // sign-in family
    row("login", CALL(co_await a.login("ann@x.io", "pw"); co_return a.token();), "POST", "/api/auth/login", "", SignIn,
        parse(R"({"email":"ann@x.io","password":"pw"})"), 60, R"({"token":"T1","user":{"id":"u9"}})", "T1", "token");
    row("registerStart", CALL(co_return co_await a.registerStart("Ann", "ann@x.io", "pw", "Acme", "org");), "POST",
        "/api/auth/register/start", "", SignIn,
        parse(R"({"name":"Ann","email":"ann@x.io","password":"pw","type":"org","orgName":"Acme"})"), 60,
        R"({"ok":true})", parse(R"({"ok":true})"));
    // A reply with a token gives ok true, orgPending false and no org.
    row("registerVerify", CALL(co_return registerResult(co_await a.registerVerify("ann@x.io", "123456"));), "POST",
        "/api/auth/register/verify", "", SignIn, parse(R"({"email":"ann@x.io","code":"123456"})"), 60,
        R"({"token":"T2","user":{"id":"u9"}})", parse(R"({"ok":true,"orgPending":false})"), "token");
    row("forgotStart", CALL(co_return co_await a.forgotStart("ann@x.io");), "POST", "/api/auth/forgot/start", "",
        SignIn, parse(R"({"email":"ann@x.io"})"), 60, "{}", parse("{}"));
    // forgotVerify returns true once the reply has a token.
    row("forgotVerify", CALL(co_return co_await a.forgotVerify("ann@x.io", "123456", "new-pw");), "POST",
        "/api/auth/forgot/verify", "", SignIn, parse(R"({"email":"ann@x.io","code":"123456","newPassword":"new-pw"})"),
        60, R"({"token":"T3"})", true, "token");
    // No member: socialLogin passes the reply through unchecked, as the pending case in the other
    // test shows.
    row("socialLogin", CALL(co_return co_await a.socialLogin("id-tok");), "POST", "/api/auth/firebase", "", SignIn,
        parse(R"({"idToken":"id-tok"})"), 60, R"({"token":"T4","user":{"id":"u9"},"pending":false})",
        parse(R"({"token":"T4","user":{"id":"u9"},"pending":false})"));
    // Bare: auth config goes out without the auth headers even though the fixture has signed in.
    row("authConfig", CALL(co_return co_await a.authConfig();), "GET", "/api/auth/config", "", Bare, kNoBody, 60,
        R"({"forgot":true,"register":false})", parse(R"({"forgot":true,"register":false})"));

    // account
    row("useToken", CALL(co_await a.useToken("T-use"); co_return a.user();), "GET", "/api/auth/me", "", Std, kNoBody,
        60, R"({"user":{"id":"u1","name":"Me"}})", parse(R"({"id":"u1","name":"Me"})"), "user");
    row("updateProfile", CALL(co_await a.updateProfile("New"); co_return a.user();), "PATCH", "/api/auth/profile", "",
        Std, parse(R"({"name":"New"})"), 60, R"({"user":{"id":"u1","name":"New"}})",
        parse(R"({"id":"u1","name":"New"})"), "user");
    row("changePassword", CALL(co_await a.changePassword("old", "new"); co_return a.token();), "POST",
        "/api/auth/change-password", "", Std, parse(R"({"currentPassword":"old","newPassword":"new"})"), 60,
        R"({"token":"T5","user":{"id":"u1"}})", "T5", "token");
    // DELETE carries a JSON body here, and the call leaves the client signed out.
    row("deleteAccount", CALL(co_await a.deleteAccount(obj(R"({"password":"pw"})")); co_return a.signedIn();), "DELETE",
        "/api/auth/account", "", Std, parse(R"({"password":"pw"})"), 60, "{}", false);

    // events
    row("events", CALL(co_return co_await a.events();), "GET", "/api/events", "", Std, kNoBody, 60,
        R"({"items":[{"id":"e1"}]})", parse(R"([{"id":"e1"}])"), "items");
    row("createEvent", CALL(co_return co_await a.createEvent(obj(R"({"name":"Kick-off","kind":"MEETING"})"));), "POST",
        "/api/events", "", Std, parse(R"({"name":"Kick-off","kind":"MEETING"})"), 60, R"({"event":{"id":"e2"}})",
        parse(R"({"id":"e2"})"), "event");
    // "a/b?c" becomes the single segment a%2Fb%3Fc, while the id in the reply comes back
    // unchanged.
    row("updateEvent", CALL(co_return co_await a.updateEvent("a/b?c", obj(R"({"name":"N"})"));), "PUT",
        "/api/events/a%2Fb%3Fc", "", Std, parse(R"({"name":"N"})"), 60, R"({"event":{"id":"a/b?c"}})",
        parse(R"({"id":"a/b?c"})"), "event");
    row("deleteEvent", CALL(co_return co_await a.deleteEvent("e1");), "DELETE", "/api/events/e1", "", Std, kNoBody, 60,
        "{}", parse("{}"));
    row("sessions", CALL(co_return co_await a.sessions("e1");), "GET", "/api/events/e1/sessions", "", Std, kNoBody, 60,
        R"({"event":{"id":"e1"},"items":[]})", parse(R"({"event":{"id":"e1"},"items":[]})"));
    row("startLive", CALL(co_return co_await a.startLive("e1", obj(R"({"language":"th","style":"exec"})"));), "POST",
        "/api/events/e1/sessions", "", Std, parse(R"({"language":"th","style":"exec"})"), 60,
        R"({"session":{"id":"s1"}})", parse(R"({"id":"s1"})"), "session");
    // Same route as startLive, but createSession adds "draft":true to the given object.
    row("createSession", CALL(co_return co_await a.createSession("e1", obj(R"({"title":"T"})"));), "POST",
        "/api/events/e1/sessions", "", Std, parse(R"({"title":"T","draft":true})"), 60, R"({"session":{"id":"s2"}})",
        parse(R"({"id":"s2"})"), "session");
    // A call with no arguments still sends an empty JSON object with a JSON content type, not an
    // empty body.
    row("summarizeEvent", CALL(co_return co_await a.summarizeEvent("e1");), "POST", "/api/events/e1/summarize", "", Std,
        parse("{}"), 60, "{}", parse("{}"));
    row("endEvent", CALL(co_return co_await a.endEvent("e1");), "POST", "/api/events/e1/end", "", Std, parse("{}"), 60,
        "{}", parse("{}"));
    row("reopenEvent", CALL(co_return co_await a.reopenEvent("e1");), "POST", "/api/events/e1/reopen", "", Std,
        parse("{}"), 60, "{}", parse("{}"));
    row("parseEventText", CALL(co_return co_await a.parseEventText("meeting tomorrow");), "POST", "/api/events/parse",
        "", Std, parse(R"({"text":"meeting tomorrow"})"), 60, R"({"event":{"name":"M"},"text":"t"})",
        parse(R"({"event":{"name":"M"},"text":"t"})"));
    // Voice parsing posts the audio as a multipart part named cmd.m4a and waits 90 s instead of
    // 60.
    row("parseEventVoice", CALL(co_return co_await a.parseEventVoice(file);), "POST", "/api/events/parse", "", Std,
        kNoBody, 90, R"({"text":"t"})", parse(R"({"text":"t"})"), {}, {"audio|cmd.m4a|audio/mp4|AUDIO"});
    row("eventMembers", CALL(co_return co_await a.eventMembers("e1");), "GET", "/api/events/e1/members", "", Std,
        kNoBody, 60, R"({"items":[]})", parse(R"({"items":[]})"));
    row("addEventMembers", CALL(co_return co_await a.addEventMembers("e1", "a@b.co");), "POST",
        "/api/events/e1/members", "", Std, parse(R"({"emails":"a@b.co"})"), 60, R"({"added":1})",
        parse(R"({"added":1})"));
    row("removeEventMember", CALL(co_return co_await a.removeEventMember("e1", "m/1");), "DELETE",
        "/api/events/e1/members/m%2F1", "", Std, kNoBody, 60, "{}", parse("{}"));

    // sessions
    row("session", CALL(co_return co_await a.session("s1");), "GET", "/api/sessions/s1", "", Std, kNoBody, 60,
        R"({"session":{"id":"s1"}})", parse(R"({"session":{"id":"s1"}})"));
    row("updateSession", CALL(co_return co_await a.updateSession("s1", obj(R"({"title":"X"})"));), "PUT",
        "/api/sessions/s1", "", Std, parse(R"({"title":"X"})"), 60, R"({"session":{"id":"s1"}})",
        parse(R"({"id":"s1"})"), "session");
    row("deleteSession", CALL(co_return co_await a.deleteSession("s1");), "DELETE", "/api/sessions/s1", "", Std,
        kNoBody, 60, "{}", parse("{}"));
    row("startSession", CALL(co_return co_await a.startSession("s1");), "POST", "/api/sessions/s1/start", "", Std,
        parse("{}"), 60, R"({"session":{"id":"s1"}})", parse(R"({"id":"s1"})"), "session");
    row("finish", CALL(co_return co_await a.finish("s1", 125);), "POST", "/api/sessions/s1/finish", "", Std,
        parse(R"({"durationSec":125})"), 60, "{}", parse("{}"));
    // A chunk waits 180 s and sends idx, start and the file part c7.m4a in that order. chunk
    // returns nothing, so the lambda returns a null QJsonValue.
    row("chunk", CALL(co_await a.chunk("s1", 7, 210, file); co_return QJsonValue();), "POST", "/api/sessions/s1/chunks",
        "", Std, kNoBody, 180, "{}", QJsonValue(), {}, {"idx=7", "start=210", "chunk|c7.m4a|audio/mp4|AUDIO"});
    row("ask", CALL(co_return co_await a.ask("s1", "why?");), "POST", "/api/sessions/s1/ask", "", Std,
        parse(R"({"q":"why?"})"), 60, R"({"answer":"A","t":3})", parse(R"({"answer":"A","t":3})"));
    // A missing style is sent as JSON null rather than left out.
    row("resummarize no style", CALL(co_return co_await a.resummarize("s1", std::nullopt);), "POST",
        "/api/sessions/s1/resummarize", "", Std, parse(R"({"style":null})"), 60, "{}", parse("{}"));
    row("resummarize style", CALL(co_return co_await a.resummarize("s1", QStringLiteral("article"));), "POST",
        "/api/sessions/s1/resummarize", "", Std, parse(R"({"style":"article"})"), 60, "{}", parse("{}"));
    row("toggleTodo", CALL(co_return co_await a.toggleTodo("s1", 3, true);), "PATCH", "/api/sessions/s1/todos/3", "",
        Std, parse(R"({"done":true})"), 60, "{}", parse("{}"));
    row("ttsStart", CALL(co_return co_await a.ttsStart("s1");), "POST", "/api/sessions/s1/tts", "", Std, parse("{}"),
        60, R"({"status":"PREPARING"})", parse(R"({"status":"PREPARING"})"));
    row("ttsState", CALL(co_return co_await a.ttsState("s1");), "GET", "/api/sessions/s1/tts", "", Std, kNoBody, 60,
        R"({"status":"READY","url":"/a.mp3"})", parse(R"({"status":"READY","url":"/a.mp3"})"));
    // The PDF request carries lang=en, with the fixture's language loaded as "en". The raw reply
    // bytes come back as they are, not parsed as JSON.
    row("sessionPdf", CALL(co_return QString::fromLatin1(co_await a.sessionPdf("s1"));), "GET", "/api/sessions/s1/pdf",
        "lang=en", Std, kNoBody, 60, "%PDF-1.7 x", "%PDF-1.7 x");

    // home and tasks
    row("home", CALL(co_return co_await a.home();), "GET", "/api/m/home", "", Std, kNoBody, 60,
        R"({"stats":{"events":1}})", parse(R"({"stats":{"events":1}})"));
    row("tasks", CALL(co_return co_await a.tasks();), "GET", "/api/m/tasks", "", Std, kNoBody, 60,
        R"({"items":[{"id":"t1"}]})", parse(R"([{"id":"t1"}])"), "items");
    // A space in the event id is encoded as %20 in the query.
    row("tasks of event", CALL(co_return co_await a.tasks("e 1");), "GET", "/api/m/tasks", "eventId=e%201", Std,
        kNoBody, 60, R"({"items":[]})", parse("[]"), "items");
    // The query keeps the order page, pageSize, who, status, sort, direction, eventId.
    row("taskPage", CALL(co_return co_await a.taskPage(2, 20, "me", "TODO", "due", "asc", "e1");), "GET",
        "/api/m/tasks", "page=2&pageSize=20&who=me&status=TODO&sort=due&direction=asc&eventId=e1", Std, kNoBody, 60,
        R"({"items":[],"total":0})", parse(R"({"items":[],"total":0})"));
    // sessionId goes out as an explicit null, and the result is the "created" count, 2.
    row("createTasks", CALL(co_return co_await a.createTasks("e1", "manual", parse(R"([{"text":"Do"}])").toArray());),
        "POST", "/api/m/tasks", "", Std,
        parse(R"({"eventId":"e1","sessionId":null,"source":"manual","items":[{"text":"Do"}]})"), 60, R"({"created":2})",
        2, "created");
    row("updateTask", CALL(co_return co_await a.updateTask("t1", obj(R"({"status":"DONE"})"));), "PATCH",
        "/api/m/tasks/t1", "", Std, parse(R"({"status":"DONE"})"), 60, R"({"task":{"id":"t1"}})",
        parse(R"({"id":"t1"})"), "task");
    row("deleteTask", CALL(co_return co_await a.deleteTask("t1");), "DELETE", "/api/m/tasks/t1", "", Std, kNoBody, 60,
        "{}", parse("{}"));
    row("taskCatalog", CALL(co_return co_await a.taskCatalog("e1");), "GET", "/api/m/tasks/catalog", "eventId=e1", Std,
        kNoBody, 60, R"({"open":[],"texts":[]})", parse(R"({"open":[],"texts":[]})"));
    row("taskMembers", CALL(co_return co_await a.taskMembers();), "GET", "/api/m/task-members", "", Std, kNoBody, 60,
        R"({"items":[],"canAssign":true})", parse(R"({"items":[],"canAssign":true})"));
    row("storage", CALL(co_return co_await a.storage();), "GET", "/api/m/storage", "", Std, kNoBody, 60,
        R"({"used":1})", parse(R"({"used":1})"));
    // The body adds "platform":"android" beside the token and language.
    row("pushRegister", CALL(co_return co_await a.pushRegister("ptok", "en");), "POST", "/api/m/push/register", "", Std,
        parse(R"({"token":"ptok","platform":"android","lang":"en"})"), 60, "{}", parse("{}"));
    row("pushUnregister", CALL(co_return co_await a.pushUnregister("ptok");), "POST", "/api/m/push/unregister", "", Std,
        parse(R"({"token":"ptok"})"), 60, "{}", parse("{}"));
    row("pushTest", CALL(co_return co_await a.pushTest();), "POST", "/api/m/push/test", "", Std, parse("{}"), 60,
        R"({"sent":1})", parse(R"({"sent":1})"));
    row("approveMember", CALL(co_return co_await a.approveMember("u?1");), "POST", "/api/org/members/u%3F1/approve", "",
        Std, parse("{}"), 60, "{}", parse("{}"));

    // documents
    row("docs of event", CALL(co_return co_await a.docs("e1");), "GET", "/api/docs", "eventId=e1", Std, kNoBody, 60,
        R"({"items":[{"id":"d1"}]})", parse(R"([{"id":"d1"}])"), "items");
    // The query keeps the order scope, q, offset, limit, and the space in "a b" becomes %20.
    row("files", CALL(co_return co_await a.files("mine", "a b", 50);), "GET", "/api/docs/files",
        "scope=mine&q=a%20b&offset=50&limit=50", Std, kNoBody, 60, R"({"items":[],"total":0})",
        parse(R"({"items":[],"total":0})"));
    // Uploads wait 600 s. everyone=true becomes the field "everyone=1", and the upper-case .PDF
    // extension still maps to application/pdf.
    row("uploadDoc", CALL(co_return co_await a.uploadDoc("e1", file, "Report.PDF", obj(R"({"everyone":true})"));),
        "POST", "/api/docs/upload", "", Std, kNoBody, 600, R"({"delivered":2})", parse(R"({"delivered":2})"), {},
        {"eventId=e1", "everyone=1", "emails=", "file|Report.PDF|application/pdf|AUDIO"});
    // Imports send JSON rather than multipart; the audience object's keys are merged beside
    // eventId and url, and the wait is 240 s.
    row("importDoc", CALL(co_return co_await a.importDoc("e1", "https://d.example/x", obj(R"({"emails":"x@y.io"})"));),
        "POST", "/api/docs/import", "", Std, parse(R"({"eventId":"e1","url":"https://d.example/x","emails":"x@y.io"})"),
        240, R"({"delivered":1})", parse(R"({"delivered":1})"));
    row("deleteDoc", CALL(co_return co_await a.deleteDoc("d1");), "DELETE", "/api/docs/d1", "", Std, kNoBody, 60, "{}",
        parse("{}"));
    // The body is {"app":1}, and the result is the "url" string itself.
    row("googleConnectUrl", CALL(co_return co_await a.googleConnectUrl();), "POST", "/api/google/connect", "", Std,
        parse(R"({"app":1})"), 60, R"({"url":"https://g.example/o"})", "https://g.example/o", "url");
    row("docShares", CALL(co_return co_await a.docShares("d1");), "GET", "/api/docs/d1/shares", "", Std, kNoBody, 60,
        R"({"items":[]})", parse(R"({"items":[]})"));
    row("addDocShares", CALL(co_return co_await a.addDocShares("d1", "a@b.co");), "POST", "/api/docs/d1/shares", "",
        Std, parse(R"({"emails":"a@b.co"})"), 60, R"({"added":1})", parse(R"({"added":1})"));
    row("removeDocShare", CALL(co_return co_await a.removeDocShare("d1", "m1");), "DELETE", "/api/docs/d1/shares/m1",
        "", Std, kNoBody, 60, "{}", parse("{}"));

    // notifications, search, users
    row("notifications", CALL(co_return co_await a.notifications();), "GET", "/api/notifications", "limit=40", Std,
        kNoBody, 60, R"({"items":[],"unread":0})", parse(R"({"items":[],"unread":0})"));
    // unreadCount returns the bare number.
    row("unreadCount", CALL(co_return co_await a.unreadCount();), "GET", "/api/notifications/unread-count", "", Std,
        kNoBody, 60, R"({"unread":3})", 3, "unread");
    // With all false, the ids go out as a JSON array under "ids".
    row("readNotifs ids",
        CALL(co_return co_await a.readNotifs(false,
            QStringList() << "n1"
                          << "n2");),
        "POST", "/api/notifications/read", "", Std, parse(R"({"ids":["n1","n2"]})"), 60, "{}", parse("{}"));
    row("deleteNotif", CALL(co_return co_await a.deleteNotif("n1");), "DELETE", "/api/notifications/n1", "", Std,
        kNoBody, 60, "{}", parse("{}"));
    row("search", CALL(co_return co_await a.search("x");), "GET", "/api/search", "q=x", Std, kNoBody, 60,
        R"({"items":[{"title":"T"}]})", parse(R"([{"title":"T"}])"), "items");
    row("usersPage", CALL(co_return co_await a.usersPage(1, 25, "name", "desc");), "GET", "/api/users",
        "page=1&pageSize=25&sort=name&direction=desc", Std, kNoBody, 60, R"({"items":[],"page":1})",
        parse(R"({"items":[],"page":1})"));
    row("suggestUsers", CALL(co_return co_await a.suggestUsers("an");), "GET", "/api/users/suggest", "q=an", Std,
        kNoBody, 60, R"({"items":[{"name":"Ann"}]})", parse(R"([{"name":"Ann"}])"), "items");
    row("createUser", CALL(co_return co_await a.createUser(obj(R"({"email":"n@x.io","name":"N"})"));), "POST",
        "/api/users", "", Std, parse(R"({"email":"n@x.io","name":"N"})"), 60, "{}", parse("{}"));
    row("deleteUser", CALL(co_return co_await a.deleteUser("u1");), "DELETE", "/api/users/u1", "", Std, kNoBody, 60,
        R"({"disabled":true})", parse(R"({"disabled":true})"));
}

void TstApiEndpoints::endpoint()
{
    QFETCH(EndpointCall, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(int, family);
    QFETCH(QJsonValue, body);
    QFETCH(QStringList, parts);
    QFETCH(int, timeout);
    QFETCH(QByteArray, reply);
    QFETCH(QJsonValue, result);
    QFETCH(QString, member);

    // Signing in gives Std rows a token. signIn also clears the log and the time-out list, so only
    // the call under test is counted below.
    const QString token = f->signIn();
    // Only the useToken row sends a bearer other than the signed-in one.
    const QString sentToken = QTest::currentDataTag() == QLatin1String("useToken") ? QStringLiteral("T-use") : token;
    // Every /api route answers with the row's reply; the route is scripted again below for the
    // member checks.
    f->svc->script("*", QStringLiteral("/api/**"), Step::reply(200, reply));
    const QJsonValue got = awaitTask(call(f->api(), m_file));
    QCOMPARE(got, result);

    // Exactly one request: the call neither retried nor made extra calls.
    QCOMPARE(f->svc->requestCount(), 1);
    const auto req = f->lastRequest();
    QCOMPARE(req.method, method);
    QCOMPARE(req.path, path);
    QCOMPARE(req.query, query);
    // One time-out equal to the row's seconds; for example, 60 becomes 60000 ms.
    QCOMPARE(f->timeouts, std::vector<milliseconds>{std::chrono::seconds(timeout)});
    QCOMPARE(req.hasHeader("Authorization"), family == Std);
    if (family == Std)
        QCOMPARE(req.header("Authorization"), "Bearer " + sentToken.toUtf8());
    QCOMPARE(req.hasHeader("X-Timezone"), family == Std);
    QCOMPARE(req.hasHeader("X-Lang"), family == Std);
    // Three body cases: multipart parts, no body, or a JSON body with a JSON content type.
    if (!parts.isEmpty()) {
        QVERIFY(req.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(describe(req.parts), parts);
    } else if (body.isUndefined()) {
        QCOMPARE(req.bodySize, 0);
        QVERIFY(!req.hasHeader("Content-Type"));
    } else {
        QCOMPARE(req.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(req.jsonValue(), body);
    }

    // Rows without a member stop here.
    if (member.isEmpty())
        return;
    // The same call with the member missing fails, and not as an ApiError.
    f->svc->script("*", QStringLiteral("/api/**"), Step::reply(200, R"({"other":1})"));
    const auto failure = failureOf(call(f->api(), m_file));
    QVERIFY(failure);
    QVERIFY(!apiErrorOf(failure));
    try {
        std::rethrow_exception(failure);
    } catch (const app::ApiReplyError &) {
    } catch (...) {
        QFAIL("expected an ApiReplyError");
    }
    // The member is present but holds true, the wrong type; for example {"items":true} for events,
    // and the call must still fail.
    f->svc->script("*", QStringLiteral("/api/**"), Step::reply(200, QByteArray("{\"") + member.toUtf8() + "\":true}"));
    QVERIFY(failureOf(call(f->api(), m_file)));
}

#endif

QTEST_GUILESS_MAIN(TstApiEndpoints)
#include "tst_api_endpoints.moc"
