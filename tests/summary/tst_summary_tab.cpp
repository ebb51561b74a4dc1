#include "i18n.h"
#include "session_summary_state.h"

#include "summary/summary_fixture.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::SummaryFixture;
using quillory::test::ToastProbe;

namespace {
// Records the arguments of each open call and returns the preset answer. An empty answer stands
// for a sheet closed without a count.
struct ScriptedTaskSheet : TaskSheetOpener {
    struct Call {
        QString eventId;
        QVariantList items;
        QSet<QString> existing;
        QString sessionId;
    };
    QList<Call> calls;
    std::optional<qint64> answer;

    QCoro::Task<std::optional<qint64>> open(
        QString eventId, QVariantList items, QSet<QString> existing, QString sessionId) override
    {
        calls.append({eventId, items, existing, sessionId});
        co_return answer;
    }
};

// Replaces the "summary" of a copy of the detail; the fixture's detail is not touched.
QJsonObject withSummary(QJsonObject detail, const QJsonValue &summary)
{
    detail.insert(QStringLiteral("summary"), summary);
    return detail;
}
} // namespace

class TestSummaryTab : public QObject {
    Q_OBJECT

    std::unique_ptr<SummaryFixture> fx;
    std::unique_ptr<SessionSummaryState> state;
    std::unique_ptr<QAbstractItemModelTester> tester;
    ToastProbe toasts;

private slots:
    void init()
    {
        fx = std::make_unique<SummaryFixture>();
        state = std::make_unique<SessionSummaryState>();
        tester = std::make_unique<QAbstractItemModelTester>(state->todos());
        toasts.reset();
    }
    void cleanup()
    {
        tester.reset();
        state.reset();
        fx.reset();
    }

    void cards_data()
    {
        QTest::addColumn<QJsonValue>("summary");
        QTest::addColumn<QJsonObject>("extra"); // detail keys and session keys ("session.x")
        QTest::addColumn<QStringList>("cards");
        const QJsonValue full = quillory::test::summaryFixture("weekly_sync.json").value("summary");
        const QJsonObject minimal{{"tldr", "Short."}, {"todos", QJsonArray{}}};
        QTest::newRow("full") << full << QJsonObject{}
                              << QStringList{"head", "listen", "tldr", "points", "todos", "sections", "quotes",
                                     "keywords", "ask"};
        QTest::newRow("minimal") << QJsonValue(minimal) << QJsonObject{}
                                 << QStringList{"head", "listen", "tldr", "todos", "ask"};
        // Viewer access removes only the "listen" card.
        QTest::newRow("viewer") << full << QJsonObject{{"access", "viewer"}}
                                << QStringList{
                                       "head", "tldr", "points", "todos", "sections", "quotes", "keywords", "ask"};
        // Any access value other than "viewer" gives the same cards as no access key.
        QTest::newRow("other access is full") << QJsonValue(minimal) << QJsonObject{{"access", "editor"}}
                                              << QStringList{"head", "listen", "tldr", "todos", "ask"};
        // The session error "partial_3" adds a "partial" card right after "listen"; the
        // "no_speech" error adds nothing.
        QTest::newRow("partial_3") << QJsonValue(minimal) << QJsonObject{{"session.error", "partial_3"}}
                                   << QStringList{"head", "listen", "partial", "tldr", "todos", "ask"};
        QTest::newRow("other error") << QJsonValue(minimal) << QJsonObject{{"session.error", "no_speech"}}
                                     << QStringList{"head", "listen", "tldr", "todos", "ask"};
        QJsonObject article = minimal;
        article.insert("article", "Text.");
        article.insert("keywords", QJsonArray{});
        QTest::newRow("article") << QJsonValue(article) << QJsonObject{}
                                 << QStringList{"head", "listen", "tldr", "todos", "article", "ask"};
        // A null summary replaces every card with the single "no_summary" card.
        QTest::newRow("no summary") << QJsonValue(QJsonValue::Null) << QJsonObject{} << QStringList{"no_summary"};
    }
    void cards()
    {
        QFETCH(QJsonValue, summary);
        QFETCH(QJsonObject, extra);
        QFETCH(QStringList, cards);
        QJsonObject detail = withSummary(fx->detail, summary);
        QJsonObject session = detail.value("session").toObject();
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            // "session." is 8 characters, so mid(8) turns "session.error" into the session key
            // "error".
            if (it.key().startsWith("session."))
                session.insert(it.key().mid(8), it.value());
            else
                detail.insert(it.key(), it.value());
        }
        detail.insert("session", session);
        // The free function and the state must produce the same list for the same detail.
        QCOMPARE(summaryCards(detail), cards);
        state->setDetail(detail);
        QCOMPARE(state->cards(), cards);
    }

    void contents()
    {
        state->setDetail(fx->detail);
        QCOMPARE(state->tldr(), QStringLiteral("Budget approved."));
        QCOMPARE(state->points(), (QStringList{"Hire two", "Ship in May"}));
        QCOMPARE(state->todoCount(), 2);
        const QModelIndex second = state->todos()->index(1);
        QCOMPARE(second.data(TodoListModel::NoteRole).toString(), QString());
        QCOMPARE(second.data(TodoListModel::DoneRole).toBool(), false);
        QCOMPARE(state->todos()->index(0).data(TodoListModel::DoneRole).toBool(), true);
        const QVariantList sections = state->sections();
        QCOMPARE(sections.size(), 2);
        // A section or quote missing t reads as an empty string, and missing bullets read as an
        // empty list.
        QCOMPARE(sections[1].toMap().value("t").toString(), QString());
        QCOMPARE(sections[1].toMap().value("bullets").toStringList(), QStringList());
        QCOMPARE(state->quotes()[1].toMap().value("t").toString(), QString());
        QCOMPARE(state->keywords(), QStringList{"budget"});
        QVERIFY(state->canTick());
        QVERIFY(state->canCreateTasks());
    }

    void viewerCannotTickOrCreate()
    {
        QJsonObject detail = fx->detail;
        detail.insert("access", "viewer");
        state->setDetail(detail);
        QVERIFY(!state->canTick());
        QVERIFY(!state->canCreateTasks());
    }

    void noTodosNoCreate()
    {
        state->setDetail(withSummary(fx->detail, QJsonObject{{"tldr", "x"}}));
        QCOMPARE(state->todoCount(), 0);
        QVERIFY(!state->canCreateTasks());
    }

    void tickSendsPositionAndKeepsLocally_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void tickSendsPositionAndKeepsLocally()
    {
        QFETCH(bool, fails);
        QJsonObject summary = fx->detail.value("summary").toObject();
        QJsonArray todos = summary.value("todos").toArray();
        todos.append(QJsonObject{{"text", "Third"}});
        summary.insert("todos", todos);
        fx->service.setSessionDetail(fx->sessionId, fx->detail.value("segments").toArray(), summary);
        state->setDetail(withSummary(fx->detail, summary));
        if (fails)
            fx->service.failNext("PATCH", "/api/sessions/*/todos/*", 1, 500);

        // The tick is applied to the model before the reply arrives.
        auto tick = state->tick(2, true);
        // Shown before the reply comes.
        QCOMPARE(state->todos()->index(2).data(TodoListModel::DoneRole).toBool(), true);
        awaitTask(std::move(tick));

        const auto sent = fx->service.requests("PATCH", "/api/sessions/*/todos/*");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].decodedPath(), "/api/sessions/" + fx->sessionId + "/todos/2");
        QCOMPARE(sent[0].json(), (QJsonObject{{"done", true}}));
        QCOMPARE(state->todos()->index(2).data(TodoListModel::DoneRole).toBool(), true);
        const QJsonArray kept = state->detail().value("summary").toObject().value("todos").toArray();
        // The local detail keeps the tick even when the service refuses it; only the toast differs
        // between the rows.
        QVERIFY(kept[2].toObject().value("done").toBool());
        QCOMPARE(toasts.message(), fails ? errText(ApiError(500, "server_error")) : QString());

        // The next load brings the service's state.
        QJsonObject loaded = fx->detail;
        loaded.insert("summary", summary);
        state->setDetail(loaded);
        QCOMPARE(state->todos()->index(2).data(TodoListModel::DoneRole).toBool(), false);
    }

    void makeTasks_data()
    {
        QTest::addColumn<bool>("fetchFails");
        QTest::addColumn<QStringList>("existing");
        QTest::newRow("existing texts normalised") << false << QStringList{"send notes"};
        QTest::newRow("fetch failing gives none") << true << QStringList{};
    }
    void makeTasks()
    {
        QFETCH(bool, fetchFails);
        QFETCH(QStringList, existing);
        // "  Send   NOTES " is expected in existing as "send notes": trimmed, inner blanks
        // collapsed and lower-cased. A task of another event is left out.
        fx->service.addTask({{"text", "  Send   NOTES "}, {"eventId", fx->eventId}});
        fx->service.addTask({{"text", "Elsewhere"}, {"eventId", "other"}});
        if (fetchFails)
            fx->service.failNext("GET", "/api/m/tasks", 1, 500);
        auto sheet = std::make_unique<ScriptedTaskSheet>();
        ScriptedTaskSheet *scripted = sheet.get();
        // The scripted answer of 2 leads to the "tasks_created" toast with n = 2.
        scripted->answer = 2;
        state->setTaskSheetOpener(std::move(sheet));
        state->setDetail(fx->detail);

        awaitTask(state->makeTasks(nullptr));

        QCOMPARE(fx->service.requests("GET", "/api/m/tasks")[0].queryValue("eventId"), fx->eventId);
        QCOMPARE(scripted->calls.size(), 1);
        const auto &call = scripted->calls[0];
        QCOMPARE(call.eventId, fx->eventId);
        QCOMPARE(call.sessionId, fx->sessionId);
        QCOMPARE(call.existing, QSet<QString>(existing.begin(), existing.end()));
        const QVariantList items{
            QVariantMap{{"text", "Send notes"}, {"note", "to all"}}, QVariantMap{{"text", "Book room"}, {"note", ""}}};
        QCOMPARE(call.items, items);
        QCOMPARE(toasts.message(), quillory::app::tr("tasks_created", {{"n", 2}}));
    }

    void makeTasksClosedWithoutCount()
    {
        // The answer is left empty, so closing the sheet shows no toast.
        auto sheet = std::make_unique<ScriptedTaskSheet>();
        state->setTaskSheetOpener(std::move(sheet));
        state->setDetail(fx->detail);
        awaitTask(state->makeTasks(nullptr));
        QCOMPARE(toasts.message(), QString());
    }
};

QTEST_MAIN(TestSummaryTab)
#include "tst_summary_tab.moc"
