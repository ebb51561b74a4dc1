// The endpoint methods against the fake service's own routes (no scripted
// replies): the client and the service agree on paths, bodies and members.
#include "api_fixture.h"

using namespace quillory;
using namespace quillory::test;

// Each endpoint method runs against the fake service's built-in routes. A path, body or member
// name the two sides disagree on shows up as a failure or a missing member.
class TstApiRoutes : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiFixture> f;

private slots:
    // Each slot gets a fresh fixture that is already signed in, so routes needing a bearer token
    // answer and no data carries over between slots.
    void init()
    {
        f = std::make_unique<ApiFixture>();
        f->signIn();
    }
    void cleanup() { f.reset(); }

    // The calls follow one lifecycle, and their order matters. Ids returned by the create calls
    // feed every later call, the session is deleted before its event, and the final count of 0
    // confirms both deletes.
    void eventsAndSessions()
    {
        Api &api = f->api();
        QJsonObject form;
        form.insert(QStringLiteral("name"), QStringLiteral("Kick-off"));
        form.insert(QStringLiteral("kind"), QStringLiteral("EVENT"));
        form.insert(QStringLiteral("date"), QStringLiteral("2026-12-20"));
        const QJsonObject event = awaitTask(api.createEvent(form));
        const QString eventId = event.value(QStringLiteral("id")).toString();
        QVERIFY(!eventId.isEmpty());
        QCOMPARE(awaitTask(api.events()).size(), 1);
        form.insert(QStringLiteral("name"), QStringLiteral("Kick-off 2"));
        QCOMPARE(awaitTask(api.updateEvent(eventId, form)).value(QStringLiteral("name")).toString(),
            QStringLiteral("Kick-off 2"));

        QJsonObject fields;
        fields.insert(QStringLiteral("title"), QStringLiteral("Part 1"));
        const QJsonObject draft = awaitTask(api.createSession(eventId, fields));
        const QString sessionId = draft.value(QStringLiteral("id")).toString();
        QVERIFY(!sessionId.isEmpty());
        awaitTask(api.startSession(sessionId));
        // The chunk file is written through the fixture. The service's own chunk list, not the
        // reply, confirms that the upload arrived under this session.
        awaitTask(api.chunk(sessionId, 0, 0, f->writeFile(QStringLiteral("c0.m4a"), QByteArray(2000, 'a'))));
        QCOMPARE(f->svc->chunks(sessionId).size(), 1);
        awaitTask(api.finish(sessionId, 31));
        // session() wraps the session in a "session" member, while sessions() returns an object
        // with an "items" array.
        QVERIFY(awaitTask(api.session(sessionId)).toObject().value(QStringLiteral("session")).isObject());
        QVERIFY(awaitTask(api.sessions(eventId)).toObject().value(QStringLiteral("items")).isArray());
        fields.insert(QStringLiteral("title"), QStringLiteral("Renamed"));
        QCOMPARE(awaitTask(api.updateSession(sessionId, fields)).value(QStringLiteral("title")).toString(),
            QStringLiteral("Renamed"));
        awaitTask(api.endEvent(eventId));
        awaitTask(api.reopenEvent(eventId));
        awaitTask(api.deleteSession(sessionId));
        awaitTask(api.deleteEvent(eventId));
        QCOMPARE(awaitTask(api.events()).size(), 0);
    }

    void sessionDetailFeatures()
    {
        Api &api = f->api();
        const QString eventId
            = f->svc->addEvent(QJsonObject{{"name", "E"}, {"kind", "MEETING"}}).value("id").toString();
        const QString sessionId
            = f->svc->addSession(eventId, QJsonObject{{"title", "S"}, {"status", "DONE"}}).value("id").toString();
        f->svc->setSessionDetail(sessionId, QJsonArray{QJsonObject{{"t", 0}, {"text", "hello"}}},
            QJsonObject{{"todos", QJsonArray{QJsonObject{{"text", "Do"}, {"done", false}}}}});
        awaitTask(api.ask(sessionId, QStringLiteral("what?")));
        awaitTask(api.resummarize(sessionId, std::nullopt));
        awaitTask(api.toggleTodo(sessionId, 0, true));
        awaitTask(api.ttsStart(sessionId));
        awaitTask(api.ttsState(sessionId));
        QVERIFY(!awaitTask(api.sessionPdf(sessionId)).isEmpty());
        QVERIFY(awaitTask(api.search(QStringLiteral("hello"))).size() >= 0);
    }

    void tasksHomeAndInbox()
    {
        Api &api = f->api();
        const QString eventId = f->svc->addEvent(QJsonObject{{"name", "E"}, {"kind", "EVENT"}}).value("id").toString();
        QJsonArray items;
        items.append(QJsonObject{{"text", "Write minutes"}});
        // createTasks returns how many tasks it created: 1 for the one item sent.
        QCOMPARE(awaitTask(api.createTasks(eventId, QStringLiteral("manual"), items)), qint64(1));
        const QJsonArray tasks = awaitTask(api.tasks(eventId));
        QCOMPARE(tasks.size(), 1);
        const QString taskId = tasks.at(0).toObject().value(QStringLiteral("id")).toString();
        // Only the shape of the paged reply is checked: an object whose "items" is an array.
        QVERIFY(awaitTask(api.taskPage(1, 20, QStringLiteral("all"), QStringLiteral("all"), QStringLiteral("dueAt"),
                              QStringLiteral("asc")))
                    .toObject()
                    .value(QStringLiteral("items"))
                    .isArray());
        QJsonObject change;
        change.insert(QStringLiteral("status"), QStringLiteral("DONE"));
        awaitTask(api.updateTask(taskId, change));
        awaitTask(api.taskCatalog(eventId));
        awaitTask(api.taskMembers());
        awaitTask(api.deleteTask(taskId));
        QVERIFY(awaitTask(api.home()).isObject());
        awaitTask(api.storage());
        awaitTask(api.notifications());
        QVERIFY(awaitTask(api.unreadCount()) >= 0);
        awaitTask(api.readNotifs(true));
        awaitTask(api.pushRegister(QStringLiteral("ptok"), QStringLiteral("en")));
        awaitTask(api.pushUnregister(QStringLiteral("ptok")));
        awaitTask(api.pushTest());
        awaitTask(api.suggestUsers(QStringLiteral("a")));
    }

    // The uploaded file is stored under the name "Agenda.pdf". Listing the docs gives the id that
    // docShares and deleteDoc need. docs() with no event is only checked to succeed.
    void documentsAndShares()
    {
        Api &api = f->api();
        const QString eventId = f->svc->addEvent(QJsonObject{{"name", "E"}, {"kind", "EVENT"}}).value("id").toString();
        awaitTask(
            api.uploadDoc(eventId, f->writeFile(QStringLiteral("a.pdf"), "%PDF-1.4"), QStringLiteral("Agenda.pdf")));
        const QJsonArray docs = awaitTask(api.docs(eventId));
        QCOMPARE(docs.size(), 1);
        const QString docId = docs.at(0).toObject().value(QStringLiteral("id")).toString();
        awaitTask(api.files(QStringLiteral("all"), QString(), 0));
        awaitTask(api.docShares(docId));
        awaitTask(api.eventMembers(eventId));
        awaitTask(api.deleteDoc(docId));
        QCOMPARE(awaitTask(api.docs(eventId)).size(), 0);
        QVERIFY(awaitTask(api.docs()).size() >= 0);
    }

    // updateProfile updates api.user() from the reply. After changePassword the client stays
    // signed in, and the stored secret matches the token in memory. deleteAccount signs out and
    // empties the secret store.
    void accountChanges()
    {
        Api &api = f->api();
        awaitTask(api.updateProfile(QStringLiteral("Ann B")));
        QCOMPARE(api.user().value(QStringLiteral("name")).toString(), QStringLiteral("Ann B"));
        const QString before = api.token();
        awaitTask(api.changePassword(QStringLiteral("secret-pw1"), QStringLiteral("secret-pw2")));
        QVERIFY(api.signedIn());
        QCOMPARE(f->secrets->values.value(QStringLiteral("token")), api.token());
        Q_UNUSED(before);
        QJsonObject body;
        body.insert(QStringLiteral("password"), QStringLiteral("secret-pw2"));
        awaitTask(api.deleteAccount(body));
        QVERIFY(!api.signedIn());
        QVERIFY(f->secrets->values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstApiRoutes)
#include "tst_api_routes.moc"
