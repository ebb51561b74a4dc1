// Every route of the fake service answers like the real one: records of the
// right shape, 400 for missing fields, 404 for unknown ids, 401 without a token.
#include "fake_service.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quillory::fake;

namespace {

// The outcome of one request: HTTP status (0 when no reply arrived) and the raw body.
struct Result {
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object parses to an empty object, so key checks fail instead of
    // crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

// init() builds a freshly seeded service, network manager and token before every test and every
// data row, and cleanup() destroys them, so a row that deletes or changes a record cannot affect
// the next.
class TstFakeRoutes : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeService> svc;
    std::unique_ptr<QNetworkAccessManager> nam;
    // Bearer token of the seeded demo account, issued in init and sent by send() unless auth is
    // false.
    QString token;
    // Placeholder names mapped to seeded ids; expand() swaps each {name} in paths and bodies, so
    // data rows can refer to records whose ids exist only after seeding.
    QHash<QString, QString> ids;

    // Waits up to 30 s unless the reply is already finished, then takes status and body and
    // schedules the reply's deletion. After a timeout the status attribute is absent and reads as
    // 0, which fails the caller's check.
    Result finish(QNetworkReply *reply)
    {
        QSignalSpy done(reply, &QNetworkReply::finished);
        // Waiting on a reply that had already finished would time out, since its signal was sent
        // before the spy existed.
        if (!reply->isFinished())
            done.wait(30000);
        Result r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return r;
    }

    // Replaces every {key} with its id; a placeholder with no entry stays as written.
    QString expand(QString text) const
    {
        for (auto it = ids.begin(); it != ids.end(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return text;
    }

    // Sends any verb to the service with the demo token. Redirects are not followed, so a test
    // sees a 3xx itself. Content-Type is set only for a non-null body: a default {} sends no type
    // while "{}" sends an empty JSON object. The body's placeholders are expanded too.
    Result send(const QByteArray &verb, const QString &path, const QByteArray &body = {}, bool auth = true)
    {
        QNetworkRequest req(QUrl(svc->origin().toString() + expand(path)));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (auth)
            req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        if (!body.isNull())
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // sendCustomRequest lets one helper send GET, PATCH and DELETE with a body alike.
        return finish(nam->sendCustomRequest(req, verb, expand(QString::fromUtf8(body)).toUtf8()));
    }

    // Posts a multipart form; each tuple is (field name, file name, bytes). A part with a file
    // name gets a filename attribute and an audio/mp4 type, the rest are plain fields.
    Result sendParts(const QString &path, const QList<std::tuple<QByteArray, QByteArray, QByteArray>> &parts)
    {
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &[name, file, bytes] : parts) {
            QHttpPart p;
            QByteArray disp = "form-data; name=\"" + name + "\"";
            if (!file.isEmpty())
                disp += "; filename=\"" + file + "\"";
            p.setHeader(QNetworkRequest::ContentDispositionHeader, disp);
            if (!file.isEmpty())
                p.setHeader(QNetworkRequest::ContentTypeHeader, "audio/mp4");
            p.setBody(bytes);
            multi->append(p);
        }
        QNetworkRequest req(QUrl(svc->origin().toString() + expand(path)));
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply *reply = nam->post(req, multi);
        // The multipart must outlive the upload; parenting it to the reply frees both together.
        multi->setParent(reply);
        return finish(reply);
    }

    // Returns the id of the first record whose string field key equals value, or of the very first
    // record when key is null; no match gives an empty string.
    QString firstId(const QJsonArray &list, const char *key = nullptr, const QString &value = {})
    {
        for (const auto &v : list) {
            if (!key || v.toObject().value(QLatin1String(key)).toString() == value)
                return v.toObject().value(QLatin1String("id")).toString();
        }
        return {};
    }

private slots:
    // Seeds with a fixed password and collects the ids the rows use: the signed-in account, a
    // pending account, a member, the first meeting, an event the user only views, a session of
    // that meeting, a draft (status NEW) and the first task, document and notification.
    void init()
    {
        svc = std::make_unique<FakeService>();
        nam = std::make_unique<QNetworkAccessManager>();
        // seedDemo returns the demo account's id, for which a token is issued next.
        const QString me = seedDemo(*svc, QStringLiteral("pw-test-1"));
        token = svc->issueToken(me);
        ids.clear();
        ids["me"] = me;
        ids["pending"] = svc->userIdForEmail(QStringLiteral("anan.srisuk@quillory.local"));
        ids["member"] = svc->userIdForEmail(QStringLiteral("pim@quillory.local"));
        ids["ev"] = firstId(svc->events(), "kind", QStringLiteral("MEETING"));
        ids["viewer"] = firstId(svc->events(), "access", QStringLiteral("viewer"));
        ids["ss"] = firstId(svc->sessions(), "eventId", ids["ev"]);
        ids["draft"] = firstId(svc->sessions(), "status", QStringLiteral("NEW"));
        ids["tk"] = firstId(svc->tasks());
        ids["dc"] = firstId(svc->docs());
        ids["nt"] = firstId(svc->notifications());
    }

    void cleanup()
    {
        // Kept-alive connections are closed before the manager and then the service are destroyed.
        nam->clearConnectionCache();
        nam.reset();
        svc.reset();
    }

    void routes_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key"); // a member the reply must carry ("error=x" for a code)

        // Each row gives a verb, a path with placeholders, a body (null for none), the expected
        // status and either a member the JSON reply must have or "error=code" for an exact error
        // reply.
        auto row = [](const char *name, QByteArray verb, QString path, QByteArray body, int status, QString key) {
            QTest::newRow(name) << verb << path << body << status << key;
        };
        row("config", "GET", "/api/auth/config", {}, 200, "register");
        row("login bad", "POST", "/api/auth/login", R"({"email":"demo@quillory.local","password":"x"})", 401,
            "error=invalid_credentials");
        // A pending account gets the same invalid_credentials reply as a wrong password.
        row("login pending", "POST", "/api/auth/login", R"({"email":"anan.srisuk@quillory.local","password":"x"})", 401,
            "error=invalid_credentials");
        row("register start", "POST", "/api/auth/register/start",
            R"({"name":"Nok","email":"nok@example.org","password":"12345678","type":"personal","orgName":""})", 200,
            "ok");
        // An organisation name of only a space counts as missing.
        row("register org no name", "POST", "/api/auth/register/start",
            R"({"name":"Nok","email":"nok@example.org","password":"12345678","type":"org","orgName":" "})", 400,
            "error=org_name_required");
        // A body with only an e-mail lacks the other fields, so missing_fields.
        row("register missing", "POST", "/api/auth/register/start", R"({"email":"nok@example.org"})", 400,
            "error=missing_fields");
        row("register verify unknown", "POST", "/api/auth/register/verify",
            R"({"email":"x@example.org","code":"123456"})", 404, "error=not_found");
        row("forgot start", "POST", "/api/auth/forgot/start", R"({"email":"nobody@example.org"})", 200, "ok");
        row("forgot verify bad", "POST", "/api/auth/forgot/verify",
            R"({"email":"demo@quillory.local","code":"1","newPassword":"abcdefgh"})", 400, "error=invalid_code");
        // The id token has the form "test:" plus an e-mail, and the row expects a token for that
        // account.
        row("firebase", "POST", "/api/auth/firebase", R"({"idToken":"test:demo@quillory.local"})", 200, "token");
        row("me", "GET", "/api/auth/me", {}, 200, "user");
        row("profile", "PATCH", "/api/auth/profile", R"({"name":" Somchai "})", 200, "user");
        row("profile blank", "PATCH", "/api/auth/profile", R"({"name":"  "})", 400, "error=missing_fields");
        row("change password wrong", "POST", "/api/auth/change-password",
            R"({"currentPassword":"nope","newPassword":"abcdefgh"})", 400, "error=invalid_password");
        // The current password is the one seeded in init; a successful change answers with a new
        // token.
        row("change password", "POST", "/api/auth/change-password",
            R"({"currentPassword":"pw-test-1","newPassword":"abcdefgh"})", 200, "token");
        row("delete account wrong", "DELETE", "/api/auth/account", R"({"password":"nope"})", 400,
            "error=invalid_password");
        row("events", "GET", "/api/events", {}, 200, "items");
        row("create event", "POST", "/api/events",
            R"({"name":"Kickoff","venue":"","tag":"","date":null,"kind":"MEETING"})", 200, "event");
        row("create event bad kind", "POST", "/api/events", R"({"name":"Kickoff","kind":"PARTY"})", 400,
            "error=invalid_kind");
        row("update event", "PUT", "/api/events/{ev}",
            R"({"name":"Renamed","venue":"","tag":"","date":"2026-01-05T05:00:00.000Z","kind":"MEETING"})", 200,
            "event");
        // The viewer event can be read but not changed, so updating it gives 403 rather than 404.
        row("update viewer", "PUT", "/api/events/{viewer}", R"({"name":"Mine now"})", 403, "error=forbidden");
        row("update unknown", "PUT", "/api/events/nope", R"({"name":"x"})", 404, "error=not_found");
        // Deleting {ev} here does not disturb later rows, since init reseeds before each one.
        row("delete event", "DELETE", "/api/events/{ev}", {}, 200, "ok");
        row("event sessions", "GET", "/api/events/{ev}/sessions", {}, 200, "items");
        row("start live", "POST", "/api/events/{ev}/sessions", R"({"language":"th","style":"exec"})", 200, "session");
        // The same route as the live start; the draft flag in the body makes it create a draft
        // instead.
        row("create draft", "POST", "/api/events/{ev}/sessions", R"({"title":"Part 2","draft":true})", 200, "session");
        row("summarize", "POST", "/api/events/{ev}/summarize", "{}", 200, "ok");
        row("end", "POST", "/api/events/{ev}/end", "{}", 200, "ok");
        row("reopen", "POST", "/api/events/{ev}/reopen", "{}", 200, "ok");
        row("parse text", "POST", "/api/events/parse", R"({"text":"พรุ่งนี้ประชุมทีมขาย"})", 200, "event");
        row("parse empty", "POST", "/api/events/parse", R"({"text":""})", 400, "error=missing_fields");
        row("event members", "GET", "/api/events/{ev}/members", {}, 200, "items");
        row("add members", "POST", "/api/events/{ev}/members", R"({"emails":"a@example.org, b@example.org"})", 200,
            "added");
        row("add bad member", "POST", "/api/events/{ev}/members", R"({"emails":"not-an-address"})", 400,
            "error=invalid_email");
        row("remove member", "DELETE", "/api/events/{ev}/members/nope", {}, 404, "error=not_found");
        row("session", "GET", "/api/sessions/{ss}", {}, 200, "segments");
        row("session unknown", "GET", "/api/sessions/nope", {}, 404, "error=not_found");
        row("update session", "PUT", "/api/sessions/{ss}",
            R"({"title":"New","speaker":"","language":"en","style":"exec"})", 200, "session");
        row("start draft", "POST", "/api/sessions/{draft}/start", "{}", 200, "session");
        // {ss} is not recording, so finishing it is a 409; the next row shows that a body without
        // durationSec is rejected with 400 first.
        row("finish not recording", "POST", "/api/sessions/{ss}/finish", R"({"durationSec":12})", 409,
            "error=not_recording");
        row("finish missing", "POST", "/api/sessions/{ss}/finish", "{}", 400, "error=missing_fields");
        row("ask", "POST", "/api/sessions/{ss}/ask", R"({"q":"upload"})", 200, "answer");
        // A null style is accepted, while an unknown style such as "poem" is rejected.
        row("resummarize null", "POST", "/api/sessions/{ss}/resummarize", R"({"style":null})", 200, "ok");
        row("resummarize bad", "POST", "/api/sessions/{ss}/resummarize", R"({"style":"poem"})", 400,
            "error=invalid_style");
        row("todo", "PATCH", "/api/sessions/{ss}/todos/1", R"({"done":true})", 200, "ok");
        row("todo out of range", "PATCH", "/api/sessions/{ss}/todos/99", R"({"done":true})", 404, "error=not_found");
        row("tts start", "POST", "/api/sessions/{ss}/tts", "{}", 200, "status");
        row("tts state", "GET", "/api/sessions/{ss}/tts", {}, 200, "status");
        row("delete session", "DELETE", "/api/sessions/{ss}", {}, 200, "ok");
        row("home", "GET", "/api/m/home", {}, 200, "stats");
        row("tasks", "GET", "/api/m/tasks?eventId={ev}", {}, 200, "items");
        row("task page", "GET", "/api/m/tasks?page=1&pageSize=25&who=mine&status=all&sort=createdAt&direction=desc", {},
            200, "counts");
        // Pages count from 1; page=0 is an invalid query.
        row("task page bad", "GET", "/api/m/tasks?page=0&pageSize=25&who=all&status=all&sort=createdAt&direction=desc",
            {}, 400, "error=invalid_query");
        // Placeholders inside a JSON body are expanded as well, so {ev} becomes the meeting's id.
        row("create tasks", "POST", "/api/m/tasks",
            R"({"eventId":"{ev}","sessionId":null,"source":"manual","items":[{"text":"A","status":"TODO"}]})", 200,
            "created");
        row("create tasks unknown event", "POST", "/api/m/tasks",
            R"({"eventId":"nope","sessionId":null,"source":"manual","items":[]})", 404, "error=not_found");
        row("update task", "PATCH", "/api/m/tasks/{tk}",
            R"({"text":"B","assigneeId":"{member}","dueAt":null,"status":"DONE","note":""})", 200, "task");
        row("update task bad status", "PATCH", "/api/m/tasks/{tk}", R"({"status":"LATER"})", 400,
            "error=invalid_status");
        row("delete task", "DELETE", "/api/m/tasks/{tk}", {}, 200, "ok");
        row("catalog", "GET", "/api/m/tasks/catalog?eventId={ev}", {}, 200, "texts");
        row("task members", "GET", "/api/m/task-members", {}, 200, "canAssign");
        row("storage", "GET", "/api/m/storage", {}, 200, "quota");
        row("push register", "POST", "/api/m/push/register", R"({"token":"fcm1","platform":"android","lang":"th"})",
            200, "ok");
        row("push unregister", "POST", "/api/m/push/unregister", R"({"token":"fcm1"})", 200, "ok");
        row("push test", "POST", "/api/m/push/test", "{}", 200, "sent");
        row("approve", "POST", "/api/org/members/{pending}/approve", "{}", 200, "ok");
        row("approve unknown", "POST", "/api/org/members/nope/approve", "{}", 404, "error=not_found");
        row("docs of event", "GET", "/api/docs?eventId={ev}", {}, 200, "items");
        row("docs standalone", "GET", "/api/docs?standalone=1", {}, 200, "items");
        // The docs list needs either eventId or standalone=1; neither gives 400.
        row("docs neither", "GET", "/api/docs", {}, 400, "error=missing_fields");
        row("files", "GET", "/api/docs/files?scope=all&q=pdf&offset=0&limit=50", {}, 200, "total");
        // Only known scopes are accepted; "other" is an invalid query.
        row("files bad scope", "GET", "/api/docs/files?scope=other&q=&offset=0&limit=50", {}, 400,
            "error=invalid_query");
        row("import", "POST", "/api/docs/import",
            "{\"eventId\":\"{ev}\",\"url\":\"https://example.org/a.pdf\",\"everyone\":true}", 200, "delivered");
        row("import google", "POST", "/api/docs/import",
            "{\"url\":\"https://docs.google.com/document/d/1\",\"emails\":\"a@example.org\"}", 409,
            "error=google_auth_required");
        // A file: URL is refused as invalid_url.
        row("import bad url", "POST", "/api/docs/import", "{\"url\":\"file:///etc/passwd\"}", 400, "error=invalid_url");
        row("delete doc", "DELETE", "/api/docs/{dc}", {}, 200, "ok");
        row("google connect", "POST", "/api/google/connect", R"({"app":1})", 200, "url");
        row("shares", "GET", "/api/docs/{dc}/shares", {}, 200, "items");
        row("add shares", "POST", "/api/docs/{dc}/shares", R"({"emails":"a@example.org"})", 200, "added");
        row("notifications", "GET", "/api/notifications?limit=40", {}, 200, "unread");
        row("unread", "GET", "/api/notifications/unread-count", {}, 200, "unread");
        row("read all", "POST", "/api/notifications/read", R"({"all":true})", 200, "ok");
        row("read ids", "POST", "/api/notifications/read", R"({"ids":["{nt}"]})", 200, "ok");
        // all and ids exclude each other: sending both, even with an empty ids list, gives 400.
        row("read both", "POST", "/api/notifications/read", R"({"all":true,"ids":[]})", 400, "error=missing_fields");
        row("delete notification", "DELETE", "/api/notifications/{nt}", {}, 200, "ok");
        row("search", "GET", "/api/search?q=resumable", {}, 200, "items");
        row("users", "GET", "/api/users?page=1&pageSize=10&sort=name&direction=asc", {}, 200, "totalPages");
        row("suggest", "GET", "/api/users/suggest?q=pim", {}, 200, "items");
        row("add user", "POST", "/api/users",
            R"({"name":"Ploy","email":"ploy@example.org","password":"abcdefgh","role":"MEMBER"})", 200, "ok");
        // The rows expect a duplicate e-mail to fail with 500 and request_failed.
        row("add duplicate", "POST", "/api/users",
            R"({"name":"Pim","email":"pim@quillory.local","password":"abcdefgh","role":"MEMBER"})", 500,
            "error=request_failed");
        // Deleting another user answers with a disabled member; deleting oneself is refused with
        // 400.
        row("delete user", "DELETE", "/api/users/{member}", {}, 200, "disabled");
        row("delete self", "DELETE", "/api/users/{me}", {}, 400, "error=cannot_delete_self");
        row("unknown route", "GET", "/api/nowhere", {}, 404, "error=not_found");
    }

    // Runs one row with the token and checks the status, printing the body on a mismatch, then
    // either the exact error object or the presence of the key. For routes that need a token it
    // sends the same request again without one.
    void routes()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, key);
        const Result r = send(verb, path, body);
        QVERIFY2(r.status == status, r.body.constData());
        // mid(6) drops the "error=" prefix, so "error=not_found" must equal {"error":"not_found"}
        // with no other members.
        if (key.startsWith(QLatin1String("error=")))
            QCOMPARE(r.json(), (QJsonObject{{"error", key.mid(6)}}));
        else
            QVERIFY2(r.json().contains(key), r.body.constData());
        // The public config route stops here; among the other /api/auth/ routes, only me, profile,
        // account and change-password need a token below.
        if (path.startsWith(QLatin1String("/api/auth/config")))
            return;
        // Without a token every authenticated route refuses.
        if (!path.startsWith(QLatin1String("/api/auth/")) || path.startsWith(QLatin1String("/api/auth/me"))
            || path.startsWith(QLatin1String("/api/auth/profile"))
            || path.startsWith(QLatin1String("/api/auth/account"))
            || path.startsWith(QLatin1String("/api/auth/change-password"))) {
            // The unknown route answers 404 with or without a token, so it is left out of the 401
            // check.
            if (path != QLatin1String("/api/nowhere"))
                QCOMPARE(send(verb, path, body, false).status, 401);
        }
    }

    // Follows a live recording end to end: start (RECORDING), two chunks, finish (QUEUED), then
    // service steps through TRANSCRIBING and SUMMARIZING to DONE, and the finished detail.
    void liveRecordingGoesToDone()
    {
        Result r = send("POST", "/api/events/{ev}/sessions", R"({"language":"th","style":"exec"})");
        const QString sid = r.json().value("session").toObject().value("id").toString();
        QCOMPARE(r.json().value("session").toObject().value("status").toString(), QStringLiteral("RECORDING"));
        ids["live"] = sid;
        // While one session records on the event, starting another gives event_recording.
        QCOMPARE(send("POST", "/api/events/{ev}/sessions", "{}").json().value("error").toString(),
            QStringLiteral("event_recording"));
        // Chunk i starts at i*30 s and holds 1500 copies of one letter, 'a' then 'b', so the two
        // stored chunks differ.
        for (int i = 0; i < 2; ++i) {
            r = sendParts("/api/sessions/{live}/chunks",
                {{"idx", {}, QByteArray::number(i)}, {"start", {}, QByteArray::number(i * 30)},
                    {"chunk", "c" + QByteArray::number(i) + ".m4a", QByteArray(1500, char('a' + i))}});
            QCOMPARE(r.status, 200);
        }
        QCOMPARE(svc->chunks(sid).size(), 2);
        // The start field is stored as the text sent, so the second chunk's start compares as the
        // string "30".
        QCOMPARE(svc->chunks(sid)[1].start, QStringLiteral("30"));
        QCOMPARE(send("POST", "/api/sessions/{live}/finish", R"({"durationSec":61})").status, 200);
        // Finishing moves the session from RECORDING to QUEUED.
        QCOMPARE(svc->session(sid).value("status").toString(), QStringLiteral("QUEUED"));
        // Chunks after finish are refused so the client stops sending.
        r = sendParts("/api/sessions/{live}/chunks", {{"idx", {}, "2"}, {"start", {}, "60"}, {"chunk", "c2.m4a", "x"}});
        QCOMPARE(r.json(), (QJsonObject{{"error", "not_recording"}}));
        // setSessionFields returns false for an unknown id and true for a known one; setting
        // QUEUED again keeps the state the loop starts from.
        QVERIFY(!svc->setSessionFields("nope", {{"status", "RECORDING"}}));
        QVERIFY(svc->setSessionFields(sid, {{"status", "QUEUED"}}));
        QStringList seen;
        // At most 10 steps, stopping once DONE has been seen; seen.value on an empty list gives an
        // empty string, so the first pass always runs. seen keeps each state in order.
        for (int i = 0; i < 10 && seen.value(seen.size() - 1) != QLatin1String("DONE"); ++i) {
            svc->advanceSessions();
            seen << svc->session(sid).value("status").toString();
        }
        QCOMPARE(seen.first(), QStringLiteral("TRANSCRIBING"));
        QVERIFY(seen.contains(QStringLiteral("SUMMARIZING")));
        QCOMPARE(seen.last(), QStringLiteral("DONE"));
        const QJsonObject detail = send("GET", "/api/sessions/{live}").json();
        QCOMPARE(detail.value("segments").toArray().size(), 2);
        QVERIFY(!detail.value("summary").toObject().value("tldr").toString().isEmpty());
        // The duration comes from the 61 s sent at finish.
        QCOMPARE(detail.value("session").toObject().value("durationSec").toInt(), 61);
    }

    // An organisation sign-up stays pending after verification: no token, login refused with
    // pending_approval until an approval, then login returns a token.
    void registrationAndApproval()
    {
        QCOMPARE(
            send("POST", "/api/auth/register/start",
                R"({"name":"Nok","email":"nok@example.org","password":"12345678","type":"org","orgName":"บริษัท ควิลลอรี่ เดโม จำกัด"})",
                false)
                .status,
            200);
        // The code "123456" verifies this sign-up; an unknown e-mail with the same code gets 404
        // in the routes rows.
        Result r = send("POST", "/api/auth/register/verify", R"({"email":"nok@example.org","code":"123456"})", false);
        QCOMPARE(r.json().value("pending").toBool(), true);
        QCOMPARE(r.json().value("orgPending").toBool(), true);
        QVERIFY(!r.json().contains("token"));
        r = send("POST", "/api/auth/login", R"({"email":"nok@example.org","password":"12345678"})", false);
        QCOMPARE(r.json(), (QJsonObject{{"error", "pending_approval"}}));
        ids["nok"] = svc->userIdForEmail("nok@example.org");
        QCOMPARE(send("POST", "/api/org/members/{nok}/approve", "{}").status, 200);
        r = send("POST", "/api/auth/login", R"({"email":"nok@example.org","password":"12345678"})", false);
        QVERIFY(!r.json().value("token").toString().isEmpty());
    }

    // Media URLs answer without a token: a WAV for audio, a PNG page and JSON page info for a
    // document. The PDF export goes through /api and is sent with the token.
    void mediaNeedsNoToken()
    {
        const QString audio = svc->session(ids["ss"]).value("id").toString();
        Result r = send("GET", "/media/audio/" + audio + ".wav", {}, false);
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.startsWith("RIFF"));
        r = send("GET", "/media/docs/dc_policy/page/1", {}, false);
        QVERIFY(r.body.startsWith("\x89PNG"));
        QCOMPARE(send("GET", "/media/docs/dc_policy/info", {}, false).json(),
            (QJsonObject{{"supported", true}, {"pages", 3}}));
        r = send("GET", "/api/sessions/{ss}/pdf?lang=th");
        QVERIFY(r.body.startsWith("%PDF-"));
        // The request log shows no Authorization header reached /media, so the answers above did
        // not rely on one.
        QVERIFY(!svc->requests("GET", "/media/**").first().hasHeader("Authorization"));
    }

    // Media answers ranges as a media server does, so players can seek.
    void mediaRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<int>("length");
        // For example 44 + 60 * 8000 = 480044 bytes.
        const int size = 44 + 60 * 8000; // the header and 60 s at 8 kHz
        const QByteArray all = "/" + QByteArray::number(size);
        QTest::newRow("none") << QByteArray() << 200 << QByteArray() << size;
        QTest::newRow("from 0") << QByteArray("bytes=0-") << 206 << "bytes 0-" + QByteArray::number(size - 1) + all
                                << size;
        QTest::newRow("middle") << QByteArray("bytes=100-199") << 206 << "bytes 100-199" + all << 100;
        // A suffix range of 10 asks for the last ten bytes, 480034 to 480043.
        QTest::newRow("tail") << QByteArray("bytes=-10") << 206
                              << "bytes " + QByteArray::number(size - 10) + "-" + QByteArray::number(size - 1) + all
                              << 10;
        QTest::newRow("past the end") << "bytes=" + QByteArray::number(size) + "-" << 416 << "bytes */" + all.mid(1)
                                      << 0;
    }
    void mediaRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(int, length);
        // The rows expect this session, added with durationSec 60 and no audio of its own, to
        // serve a WAV of exactly 44 + 60 * 8000 bytes.
        const QString id = svc->addSession(ids["ev"], {{"title", "Long"}, {"status", "DONE"}, {"durationSec", 60}})
                               .value("id")
                               .toString();
        // Fetched without a token, as a media player would.
        QNetworkRequest req(QUrl(svc->origin().toString() + "/media/audio/" + id + ".wav"));
        if (!range.isEmpty())
            req.setRawHeader("Range", range);
        QNetworkReply *reply = nam->get(req);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(30000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(reply->rawHeader("Content-Range"), contentRange);
        // Accept-Ranges is checked on every answer, 200 and 416 included.
        QCOMPARE(reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
        const QByteArray body = reply->readAll();
        QCOMPARE(body.size(), length);
        // Only answers from byte 0 begin with the RIFF header.
        if (range.isEmpty() || range == "bytes=0-")
            QVERIFY(body.startsWith("RIFF"));
        reply->deleteLater();
    }

    // A draft started live has no audio URL while it records; after finishing with 95 s and four
    // service steps it is DONE, and its audio is a WAV of 44 + 95 * 8000 = 760044 bytes.
    void liveRecordingGetsItsAudioOnceDone()
    {
        QCOMPARE(send("POST", "/api/sessions/{draft}/start", "{}").status, 200);
        QVERIFY(send("GET", "/api/sessions/{draft}").json().value("audioUrl").isNull());
        QCOMPARE(send("POST", "/api/sessions/{draft}/finish", R"({"durationSec":95})").status, 200);
        for (int i = 0; i < 4; ++i)
            svc->advanceSessions();
        const QJsonObject detail = send("GET", "/api/sessions/{draft}").json();
        QCOMPARE(detail.value("session").toObject().value("status").toString(), QStringLiteral("DONE"));
        const QString audio = detail.value("audioUrl").toString();
        QVERIFY(!audio.isEmpty());
        const Result r = send("GET", audio, {}, false);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body.size(), 44 + 95 * 8000); // as long as the session says
    }

    // Uploads a small PDF to the meeting for everyone with no extra e-mails, then fetches the
    // returned URL without a token and expects the same bytes back.
    void docUploadKeepsTheFile()
    {
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        const QList<QPair<QByteArray, QByteArray>> fields{
            {"eventId", ids["ev"].toUtf8()}, {"everyone", "1"}, {"emails", ""}};
        for (const auto &[name, value] : fields) {
            QHttpPart p;
            p.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
            p.setBody(value);
            multi->append(p);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"notes.pdf\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "application/pdf");
        file.setBody("%PDF-1.4 test");
        multi->append(file);
        // apiUrl builds the full URL from a path under /api, as the check of the sign-in redirect
        // below does too.
        QNetworkRequest req(QUrl(svc->apiUrl("/docs/upload")));
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply *reply = nam->post(req, multi);
        multi->setParent(reply);
        const Result r = finish(reply);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value("delivered").toObject().value("everyone").toInt(), 3); // the other active members
        const QString url = r.json().value("doc").toObject().value("url").toString();
        QCOMPARE(send("GET", url, {}, false).body, QByteArray("%PDF-1.4 test"));
    }

    // Only the app's own URL scheme may receive a desktop sign-in token; a web callback or none
    // gets 400. The callback is passed percent-encoded.
    void desktopSignInOnlyToAppScheme_data()
    {
        QTest::addColumn<QString>("cb");
        QTest::addColumn<int>("status");
        QTest::newRow("app") << QStringLiteral("lumevro%3A%2F%2Fauth") << 302;
        QTest::newRow("web") << QStringLiteral("https%3A%2F%2Fexample.org%2Fsteal") << 400;
        QTest::newRow("none") << QString() << 400;
    }

    void desktopSignInOnlyToAppScheme()
    {
        QFETCH(QString, cb);
        QFETCH(int, status);
        QNetworkRequest req(QUrl(svc->apiUrl("/auth/desktop?cb=" + cb)));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = nam->get(req);
        // The header is read once finished has fired but before finish() schedules the reply's
        // deletion; the comma operator waits first, then reads Location.
        const QByteArray location
            = (QSignalSpy(reply, &QNetworkReply::finished).wait(20000), reply->rawHeader("Location"));
        QCOMPARE(finish(reply).status, status);
        if (status == 302) {
            QVERIFY(location.startsWith("lumevro://auth?token="));
            // mid(21) skips the 21-character scheme, host and "?token=" prefix checked above, and
            // the rest must be a token of the demo account.
            QCOMPARE(svc->userIdForToken(QString::fromUtf8(location.mid(21))), ids["me"]);
        }
    }
};

// Runs without a GUI, with an event loop still there for network replies and QSignalSpy waits.
QTEST_GUILESS_MAIN(TstFakeRoutes)
#include "tst_fakeroutes.moc"
