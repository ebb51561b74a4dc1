/*
 * Tests CreateTasksState against the fake service in EventsFixture. Each test opens the sheet with
 * start() and waits for its members list to load. It then edits rows through the state and checks
 * the rows, the count and the body of the last POST to /api/m/tasks. A QAbstractItemModelTester
 * watches the row model the whole time. cleanup drops the tester before the sheet, and the sheet
 * before the fixture.
 */
#include "app_services.h"
#include "create_tasks_state.h"
#include "i18n.h"

#include "events/events_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
namespace fake = quillory::fake;

namespace {
// Wraps each text as a row map with only a text key, the form that start() takes.
QVariantList items(const QStringList &texts)
{
    QVariantList out;
    for (const QString &t : texts)
        out << QVariantMap{{"text", t}};
    return out;
}
} // namespace

class TestCreateTasks : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<CreateTasksState> sheet;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Ids of the event and session added in init(); each test's requests name them.
    QString eventId;
    QString sessionId;

    // Starts the sheet and blocks until the members list reports loaded, which every test needs
    // before it creates. QVERIFY fails the calling test when no signal comes within the spy's
    // wait.
    void open(const QString &source, const QVariantList &list, const QSet<QString> &existing = {},
        const QString &session = {})
    {
        QSignalSpy loaded(sheet->members(), &TaskMembers::loaded);
        sheet->start(eventId, source, list, existing, session);
        QVERIFY(loaded.wait());
    }

    const CreateTaskRow &row(int i) { return sheet->rows()->rows().at(i); }

    // The body of the newest POST to the tasks endpoint, or an empty object when none was sent.
    QJsonObject lastPost()
    {
        const auto reqs = fx->service.requests("POST", "/api/m/tasks");
        return reqs.isEmpty() ? QJsonObject() : reqs.last().json();
    }

private slots:
    // English texts, so that error() can be compared with its English wording.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        sessionId = fx->service.addSession(eventId, {{"title", "Kick-off"}}).value("id").toString();
        sheet = std::make_unique<CreateTasksState>();
        // In QtTest reporting mode, any breach of the model contract fails the running test.
        tester = std::make_unique<QAbstractItemModelTester>(
            sheet->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Clears the requests made while seeding, so lastPost() and the request counts see only
        // the test's own requests.
        fx->service.clearLog();
    }
    void cleanup()
    {
        tester.reset();
        sheet.reset();
        fx.reset();
    }

    void createdRows()
    {
        // Differs from an existing task only in case and white space.
        open("event", items({"  Send  the\tReport ", "Book the room", "Call Dana"}), {"send the report"});
        // A created row is never picked and is left out of count, so the two new rows give 2.
        QVERIFY(row(0).created);
        QVERIFY(!row(0).picked);
        QVERIFY(!row(1).created);
        QVERIFY(row(1).picked);
        QCOMPARE(sheet->titleKey(), QStringLiteral("create_tasks_title"));
        QVERIFY(sheet->fromItems());
        // Two selectable rows: the toggle shows; all picked.
        QVERIFY(sheet->showToggle());
        QVERIFY(sheet->allPicked());
        QCOMPARE(sheet->count(), 2);
        // A created row can be neither unticked nor edited.
        sheet->setPicked(0, true);
        sheet->setText(0, "changed");
        QVERIFY(!row(0).picked);
        // The raw text keeps its spaces and tab; bodyOfRows shows that only what is sent gets
        // trimmed.
        QCOMPARE(row(0).text, QStringLiteral("  Send  the\tReport "));
        // The toggle clears the selectable rows only, then ticks them again.
        sheet->toggleAll();
        QCOMPARE(sheet->count(), 0);
        QVERIFY(!sheet->allPicked());
        QVERIFY(row(0).created);
        sheet->toggleAll();
        QCOMPARE(sheet->count(), 2);
        // The POST carries only the two new rows, in row order. sessionId is null because the
        // sheet was opened without a session.
        QVERIFY(awaitTask(sheet->create()).has_value());
        const QJsonObject body = lastPost();
        QCOMPARE(body.value("eventId").toString(), eventId);
        QVERIFY(body.value("sessionId").isNull());
        QCOMPARE(body.value("source").toString(), QStringLiteral("event"));
        const QJsonArray sent = body.value("items").toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value("text").toString(), QStringLiteral("Book the room"));
        QCOMPARE(sent.at(1).toObject().value("text").toString(), QStringLiteral("Call Dana"));
    }

    void bodyOfRows()
    {
        open("session",
            QVariantList{QVariantMap{{"text", " Draft the plan "}, {"note", "by Monday"}},
                QVariantMap{{"text", "Skip me"}}, QVariantMap{{"text", "   "}}},
            {}, sessionId);
        sheet->setPicked(1, false);
        sheet->addOwn();
        sheet->setText(3, "Own task");
        row(3).details->setDueAt("2026-03-05T05:00:00.000Z");
        row(3).details->setStatus("IN_PROGRESS");
        QCOMPARE(sheet->count(), 2);
        QSignalSpy created(sheet.get(), &CreateTasksState::created);
        const auto made = awaitTask(sheet->create());
        // create() answers with the number of tasks the service reports created, here 2, and emits
        // created once.
        QCOMPARE(made, std::optional<qint64>(2));
        QCOMPARE(created.size(), 1);
        const QJsonObject expected = QJsonDocument::fromJson(QStringLiteral(R"({
            "eventId": "%1", "sessionId": "%2", "source": "session", "items": [
              {"text": "Draft the plan", "dueAt": null, "status": "TODO", "note": "by Monday"},
              {"text": "Own task", "dueAt": "2026-03-05T05:00:00.000Z", "status": "IN_PROGRESS", "note": ""}]})")
                                                                 .arg(eventId, sessionId)
                                                                 .toUtf8())
                                         .object();
        QCOMPARE(lastPost(), expected);
    }

    // With an org on the user, the members reply allows assigning. Each item then carries
    // assigneeId, which is null when nobody was chosen.
    void assigneeOnlyWithTheRight()
    {
        const QJsonObject org{{"id", "org1"}, {"name", "Team"}, {"kind", "B2B"}};
        fx->service.setUserField(fx->userId, "org", org);
        open("manual", {});
        QVERIFY(sheet->members()->canAssign());
        // A manual sheet opens with one empty own row, and typing into it ticks it.
        sheet->setText(0, "Mine");
        QVERIFY(awaitTask(sheet->create()).has_value());
        const QJsonObject body = lastPost();
        QCOMPARE(body.value("source").toString(), QStringLiteral("manual"));
        QVERIFY(body.value("sessionId").isNull());
        const QJsonObject item = body.value("items").toArray().first().toObject();
        QVERIFY(item.contains("assigneeId"));
        QVERIFY(item.value("assigneeId").isNull());
    }

    void nothingKept()
    {
        open("manual", {});
        QCOMPARE(sheet->rows()->rowCount(), 1);
        QVERIFY(row(0).own);
        QVERIFY(!row(0).autoFocus); // the only row does not take the focus
        QVERIFY(!sheet->fromItems());
        QVERIFY(!sheet->showToggle());
        QCOMPARE(sheet->titleKey(), QStringLiteral("new_task"));
        QCOMPARE(sheet->count(), 0);
        // With nothing picked, create() answers nullopt, sets the error and sends no request.
        QCOMPARE(awaitTask(sheet->create()), std::nullopt);
        QCOMPARE(sheet->error(), QStringLiteral("Nothing selected to create"));
        QCOMPARE(fx->service.requests("POST", "/api/m/tasks").size(), 0);
    }

    void failureKeepsRows()
    {
        open("event", items({"A", "B"}));
        // The next POST fails with a 500 status; the rows and their ticks stay as they were.
        fx->service.failNext("POST", "/api/m/tasks", 1, 500, "server_error");
        QSignalSpy created(sheet.get(), &CreateTasksState::created);
        QCOMPARE(awaitTask(sheet->create()), std::nullopt);
        QVERIFY(!sheet->error().isEmpty());
        QCOMPARE(created.size(), 0);
        QCOMPARE(sheet->rows()->rowCount(), 2);
        QCOMPARE(sheet->count(), 2);
        // A reply without `created` is a failure too.
        fx->service.script("POST", "/api/m/tasks", fake::Step::reply(200, "{}"));
        QCOMPARE(awaitTask(sheet->create()), std::nullopt);
        QCOMPARE(created.size(), 0);
    }

    void countFollowsEveryChange()
    {
        open("event", items({"A"}));
        QSignalSpy counted(sheet.get(), &CreateTasksState::countChanged);
        QCOMPARE(sheet->count(), 1);
        QVERIFY(!sheet->showToggle()); // one selectable row
        sheet->setPicked(0, false);
        QCOMPARE(sheet->count(), 0);
        // Typing ticks the row again.
        sheet->setText(0, "AB");
        QVERIFY(row(0).picked);
        QCOMPARE(sheet->count(), 1);
        // White space alone takes the row out of count.
        sheet->setText(0, " ");
        QCOMPARE(sheet->count(), 0);
        sheet->addOwn();
        // An added row asks for the focus, unlike the sole row of a manual sheet; with two
        // selectable rows the toggle shows.
        QVERIFY(row(1).autoFocus);
        QVERIFY(sheet->showToggle());
        sheet->setText(1, "x");
        QCOMPARE(sheet->count(), 1);
        QCOMPARE(counted.size(), 5);
        sheet->focusTaken(1);
        QVERIFY(!row(1).autoFocus);
    }

    // When the members request fails, teamError is set and create still posts, leaving assigneeId
    // out of each item rather than sending null.
    void failedMembersStillCreates()
    {
        fx->service.failNext("GET", "/api/m/task-members", 1, 500);
        open("event", items({"A"}));
        QVERIFY(sheet->members()->teamError());
        QVERIFY(awaitTask(sheet->create()).has_value());
        QVERIFY(!lastPost().value("items").toArray().first().toObject().contains("assigneeId"));
    }
};

// Runs without a GUI application; the state is driven directly, not through QML.
QTEST_GUILESS_MAIN(TestCreateTasks)
#include "tst_create_tasks.moc"
