/*
 * Checks the task editor. TaskDetails turns a task into an editable status, assignee, due date and
 * note, and back into the JSON of a save. EditTaskState loads the team members and sends one PATCH
 * to the fake service on save. seed stores a task of a fresh event and, unless solo, puts the user
 * in an organisation with Bob, then clears the request log so lastPatch sees only the test's own
 * request. open waits for the member list, since whether an assignee is sent depends on it.
 */
#include "app_services.h"
#include "edit_task_state.h"
#include "i18n.h"
#include "task_details.h"

#include "events/events_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
namespace fake = quillory::fake;

namespace {
// Malformed JSON gives an empty object, so a typo in a row reads as an empty task.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Flattens options into value=label strings, such as u1=Bob, so whole lists compare in one step.
QStringList labels(const QVariantList &options)
{
    QStringList out;
    for (const QVariant &o : options)
        out << o.toMap().value("value").toString() + "=" + o.toMap().value("label").toString();
    return out;
}
} // namespace

class TestTaskEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    QString eventId;
    QString bobId;

    // A task of Ann's event, and a team (Ann owns an organisation with Bob)
    // unless `solo`.
    QJsonObject seed(const QJsonObject &fields, bool solo = false)
    {
        if (!solo) {
            const QJsonObject org{{"id", "org1"}, {"name", "Team"}, {"kind", "B2B"}};
            fx->service.setUserField(fx->userId, "org", org);
            // Without this team, the user cannot assign; see noAssigneeWithoutTheRight.
            bobId = fx->service.addUser("bob@example.com", "secret12", "Bob", "MEMBER", org);
        }
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        QJsonObject t{{"text", "Send the report"}, {"eventId", eventId}, {"status", "TODO"}};
        // Fields from the caller override the defaults above.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.insert(it.key(), it.value());
        const QJsonObject stored = fx->service.addTask(t);
        fx->service.clearLog();
        return stored;
    }

    // Starts the sheet's state and waits for the member list.
    void open(EditTaskState &edit, const QJsonObject &task)
    {
        // The spy is made before start, so a load that finishes at once is still caught.
        QSignalSpy loaded(edit.members(), &TaskMembers::loaded);
        edit.start(task.toVariantMap());
        QVERIFY(loaded.wait());
    }

    QJsonObject lastPatch()
    {
        const auto reqs = fx->service.requests("PATCH", "/api/m/tasks/*");
        // Empty when no PATCH was sent.
        return reqs.isEmpty() ? QJsonObject() : reqs.last().json();
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init() { fx = std::make_unique<EventsFixture>(); }
    void cleanup() { fx.reset(); }

    void detailsFromTask_data()
    {
        QTest::addColumn<QJsonObject>("task");
        QTest::addColumn<QString>("status");
        QTest::newRow("done wins over status") << obj(R"({"status":"TODO","done":true})") << "DONE";
        QTest::newRow("status") << obj(R"({"status":"IN_PROGRESS"})") << "IN_PROGRESS";
        QTest::newRow("none means TODO") << obj(R"({})") << "TODO";
        QTest::newRow("unknown kept") << obj(R"({"status":"BLOCKED"})") << "BLOCKED";
    }
    void detailsFromTask()
    {
        QFETCH(QJsonObject, task);
        QFETCH(QString, status);
        TaskDetails d(services().i18n(), task);
        QCOMPARE(d.status(), status);
        QCOMPARE(d.toJson().value("status").toString(), status);
    }

    void detailsJson()
    {
        TaskDetails d(services().i18n(),
            obj(R"({"assigneeId":"u1","assignee":"Bob","dueAt":"2026-03-05T05:00:00.000Z","note":"  hi  "})"));
        QCOMPARE(
            d.toJson(), obj(R"({"assigneeId":"u1","dueAt":"2026-03-05T05:00:00.000Z","status":"TODO","note":"hi"})"));
        QVERIFY(!d.toJson(false).contains("assigneeId"));
        // Cleared fields go out as JSON null and a blank note as an empty string; neither is
        // dropped.
        d.setAssigneeId(QVariant::fromValue(nullptr));
        d.setDueAt(QVariant::fromValue(nullptr));
        d.setNote("   ");
        QCOMPARE(d.toJson(), obj(R"({"assigneeId":null,"dueAt":null,"status":"TODO","note":""})"));
        // The third argument seeds the note of a task that has none.
        TaskDetails fresh(services().i18n(), {}, "from the summary");
        QCOMPARE(fresh.note(), QStringLiteral("from the summary"));
    }

    void assigneeOptions_data()
    {
        QTest::addColumn<QJsonObject>("task");
        QTest::addColumn<QStringList>("expected");
        const QStringList members{"u1=Bob", "u2=cy@example.com"};
        // The list opens with an Unassigned entry whose value is empty. A member without a name is
        // labelled by email. An assignee outside the team gets its own entry, named from the task
        // or as Current assignee.
        QTest::newRow("listed assignee") << obj(R"({"assigneeId":"u1","assignee":"Bob"})")
                                         << (QStringList{"=Unassigned"} + members);
        QTest::newRow("assignee not in the team keeps an entry")
            << obj(R"({"assigneeId":"u9","assignee":"Dana"})") << (QStringList{"=Unassigned", "u9=Dana"} + members);
        QTest::newRow("without a name") << obj(R"({"assigneeId":"u9"})")
                                        << (QStringList{"=Unassigned", "u9=Current assignee"} + members);
        QTest::newRow("unassigned") << obj(R"({})") << (QStringList{"=Unassigned"} + members);
    }
    void assigneeOptions()
    {
        QFETCH(QJsonObject, task);
        QFETCH(QStringList, expected);
        TaskDetails d(services().i18n(), task);
        const QVariantList members{QVariantMap{{"id", "u1"}, {"name", "Bob"}, {"email", "bob@example.com"}},
            QVariantMap{{"id", "u2"}, {"name", QVariant::fromValue(nullptr)}, {"email", "cy@example.com"}}};
        QCOMPARE(labels(d.assigneeOptions(members)), expected);
    }

    void limitedEdit_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("kept");
        // With a limit of 300, an edit is kept if it ends within the limit or makes the text
        // shorter. Otherwise the old text stays whole, so pasting from 10 to 320 keeps 10 rather
        // than cutting to 300.
        QTest::newRow("typing below the limit") << 10 << 11 << 11;
        QTest::newRow("typing up to the limit") << 299 << 300 << 300;
        QTest::newRow("typing past the limit stops") << 300 << 301 << 300;
        QTest::newRow("a pasted text past the limit stops") << 10 << 320 << 10;
        QTest::newRow("a longer text may get shorter") << 400 << 399 << 399;
        QTest::newRow("a longer text cannot grow") << 400 << 401 << 400;
    }
    void limitedEdit()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, kept);
        QCOMPARE(TaskDetails::limitedEdit(QString(before, 'a'), QString(after, 'a'), 300).size(), kept);
    }

    void saveSendsTextAndDetails()
    {
        const QJsonObject task = seed(obj(R"({"note":"old","dueAt":"2026-03-05T05:00:00.000Z"})"));
        EditTaskState edit;
        open(edit, task);
        QVERIFY(edit.members()->canAssign());
        QCOMPARE(edit.members()->items().size(), 2);
        edit.setText("  Send the final report  ");
        edit.details()->setAssigneeId(bobId);
        edit.details()->setDueAt(QVariant::fromValue(nullptr));
        edit.details()->setStatus("IN_PROGRESS");
        edit.details()->setNote("  by Friday ");
        QSignalSpy saved(&edit, &EditTaskState::saved);
        QVERIFY(awaitTask(edit.save()));
        QCOMPARE(saved.size(), 1);
        // Text and note are trimmed, the cleared due date goes as null, and every field travels in
        // the single PATCH.
        QJsonObject expected{{"text", "Send the final report"}, {"assigneeId", bobId}, {"dueAt", QJsonValue::Null},
            {"status", "IN_PROGRESS"}, {"note", "by Friday"}};
        QCOMPARE(lastPatch(), expected);
        // The service fills in the assignee's name from the id.
        QCOMPARE(fx->service.task(task.value("id").toString()).value("assignee").toString(), QStringLiteral("Bob"));
    }

    void unassignSendsNull()
    {
        const QJsonObject task = seed({});
        fx->service.setUserField(fx->userId, "name", "Ann");
        EditTaskState edit;
        open(edit, fx->service.task(task.value("id").toString()));
        edit.details()->setAssigneeId(QVariant::fromValue(nullptr));
        QVERIFY(awaitTask(edit.save()));
        // Unassigning sends the key with null, unlike the cases below that leave it out.
        QVERIFY(lastPatch().contains("assigneeId"));
        QVERIFY(lastPatch().value("assigneeId").isNull());
    }

    void noAssigneeWithoutTheRight()
    {
        // Solo means no organisation, so the user may not assign, and the save leaves out the
        // task's existing assigneeId.
        const QJsonObject task = seed(obj(R"({"assigneeId":"someone"})"), true);
        EditTaskState edit;
        open(edit, task);
        QVERIFY(!edit.members()->canAssign());
        QVERIFY(awaitTask(edit.save()));
        QVERIFY(!lastPatch().contains("assigneeId"));
    }

    void noAssigneeBeforeMembersArrive()
    {
        const QJsonObject task = seed({});
        // The member request is held unanswered, so the save runs before the list arrives.
        fx->service.script("GET", "/api/m/task-members", fake::Step::stall());
        EditTaskState edit;
        edit.start(task.toVariantMap());
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/m/task-members", 1));
        QVERIFY(awaitTask(edit.save()));
        QVERIFY(!lastPatch().contains("assigneeId"));
        // The held reply is let go before the fixture is torn down.
        fx->service.releaseStalls();
    }

    void failedMemberLoad()
    {
        const QJsonObject task = seed({});
        // Only the first member request fails, so the retry below gets the list.
        fx->service.failNext("GET", "/api/m/task-members", 1, 500);
        EditTaskState edit;
        open(edit, task);
        QVERIFY(edit.members()->teamError());
        QVERIFY(!edit.members()->canAssign());
        QVERIFY(awaitTask(edit.save()));
        QVERIFY(!lastPatch().contains("assigneeId"));
        // Retry loads again and clears the error.
        QSignalSpy loaded(edit.members(), &TaskMembers::loaded);
        edit.members()->retry();
        QVERIFY(loaded.wait());
        QVERIFY(!edit.members()->teamError());
        QVERIFY(edit.members()->canAssign());
    }

    void blankTextSendsNothing()
    {
        const QJsonObject task = seed({});
        EditTaskState edit;
        open(edit, task);
        edit.setText("   ");
        // Blank text refuses the save before any request and sets no error.
        QVERIFY(!awaitTask(edit.save()));
        QCOMPARE(fx->service.requests("PATCH", "/api/m/tasks/*").size(), 0);
        QCOMPARE(edit.error(), QString());
    }

    void longNoteSavedWhole()
    {
        // The note has 400 characters, beyond the 300 used in limitedEdit; loading and saving both
        // keep it whole.
        const QString note(400, QChar(u'n'));
        const QJsonObject task = seed({{"note", note}});
        EditTaskState edit;
        open(edit, task);
        QCOMPARE(edit.details()->note().size(), 400);
        QVERIFY(awaitTask(edit.save()));
        QCOMPARE(lastPatch().value("note").toString(), note);
    }

    void failedSaveShowsError()
    {
        const QJsonObject task = seed({});
        EditTaskState edit;
        open(edit, task);
        fx->service.failNext("PATCH", "/api/m/tasks/*", 1, 500, "server_error");
        QSignalSpy saved(&edit, &EditTaskState::saved);
        QVERIFY(!awaitTask(edit.save()));
        QCOMPARE(saved.size(), 0);
        // The message is the one errText makes for the same status and code.
        QCOMPARE(edit.error(), errText(std::make_exception_ptr(ApiError(500, "server_error"))));
        QVERIFY(!edit.error().isEmpty());
    }

    void replyWithoutTaskFails()
    {
        const QJsonObject task = seed({});
        EditTaskState edit;
        open(edit, task);
        // A 200 reply whose body holds no task still fails the save and shows an error.
        fx->service.script("PATCH", "/api/m/tasks/*", fake::Step::reply(200, "{}"));
        QVERIFY(!awaitTask(edit.save()));
        QVERIFY(!edit.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTaskEditor)
#include "tst_task_editor.moc"
