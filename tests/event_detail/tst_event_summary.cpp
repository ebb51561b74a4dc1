/*
 * Tests of an event's summary card, of asking for a summary and waiting for it, and of the task
 * bar built from the summary's to-dos. All run on an EventPageFixture whose fake clock drives
 * every wait. The waiting flow tested here posts a summarize request and shows a "started" toast.
 * It then lists the event's sessions every kSummaryPollMs, up to kSummaryPolls times, stops once
 * the summary arrives, and ends with one final load. eventWithDoneSessions yields a loaded page
 * with one DONE session and resets the request log and toasts, so counts in each test start from
 * zero.
 */
#include "app_services.h"
#include "event_page_fixture.h"
#include "i18n.h"

#include "shorthands.h"
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;

namespace {
// Translates a key with parameters, so toast text can be compared with what the app shows.
QString t(const QString &key, const QVariantMap &params = {})
{
    return quillory::app::tr(key, params);
}
// themes mixes a string with the number 7; the card test expects the number back as the text "7".
const QJsonObject kSummary{{"overview", "All went well"}, {"themes", QJsonArray{"Budget", 7}},
    {"highlights", QJsonArray{QJsonObject{{"session", "Day 1"}, {"point", "Launch moved"}}}},
    {"todos", QJsonArray{"Book the hall"}}};
// Asks for a summary; `done` turns true once the whole flow has ended.
QCoro::Task<> askSummary(EventDetailScreenState &page, bool &done)
{
    co_await page.askSummary();
    done = true;
}
} // namespace

class TestEventSummary : public QObject {
    Q_OBJECT
    std::unique_ptr<EventPageFixture> f;

    // The event's sessions lists since the log was cleared.
    int lists() const { return f->loads(); }
    // One summary wait step: once the wait is armed, 4 s on, then its poll.
    void poll(int expectedLists)
    {
        // Waits until the next timer is due in exactly kSummaryPollMs, meaning the wait is armed,
        // then fires it. expectedLists counts every sessions list since the log was cleared, not
        // just the ones made in this step.
        QTRY_COMPARE(f->clock->nextDueIn(), EventDetailScreenState::kSummaryPollMs);
        f->clock->advance(EventDetailScreenState::kSummaryPollMs);
        QVERIFY(f->service().waitForRequestsOnLoop("GET", "/api/events/*/sessions", expectedLists, 5000));
    }
    EventDetailScreenState &eventWithDoneSessions(const QJsonObject &extra = {})
    {
        QJsonObject event{{"kind", "EVENT"}, {"summaryAt", "2026-01-01T05:00:00.000Z"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            event.insert(it.key(), it.value());
        // One DONE session with a short detail summary, so a summary can be asked for.
        const QString id = f->addEvent(event, {session("DONE", 60)});
        f->service().setSessionDetail(
            f->service().sessions().first().toObject().value("id").toString(), {}, QJsonObject{{"tldr", "Short"}});
        auto &page = f->open(id);
        f->load();
        // Clearing here means lists() and requestCount() count only what the test itself causes.
        f->service().clearLog();
        f->toasts.reset();
        return page;
    }

private slots:
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init() { f = std::make_unique<EventPageFixture>(); }
    void cleanup() { f.reset(); }

    // The empty key depends only on whether any session is done, with or without a summary. The
    // action is empty for viewers and whenever nothing is done. Otherwise it is generate, or
    // regenerate when a summary already exists.
    void card_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("empty");
        for (bool viewer : {false, true}) {
            const QString who = viewer ? " (viewer)" : "";
            QTest::newRow(qPrintable("none done, no summary" + who)) << 0 << false << viewer << ""
                                                                     << "event_sum_empty_text";
            QTest::newRow(qPrintable("one done, no summary" + who))
                << 1 << false << viewer << (viewer ? "" : "generate_event_sum") << "event_sum_none";
            QTest::newRow(qPrintable("none done, summary" + who)) << 0 << true << viewer << ""
                                                                  << "event_sum_empty_text";
            QTest::newRow(qPrintable("one done, summary" + who))
                << 1 << true << viewer << (viewer ? "" : "regenerate") << "event_sum_none";
        }
    }
    void card()
    {
        QFETCH(int, done);
        QFETCH(bool, summary);
        QFETCH(bool, viewer);
        QFETCH(QString, action);
        QFETCH(QString, empty);
        QJsonObject event{{"kind", "EVENT"}, {"summaryAt", "2026-03-10T05:00:00.000Z"}};
        if (summary)
            event.insert("summary", kSummary);
        if (viewer)
            event.insert("access", "viewer");
        // done picks a DONE session; otherwise the session is still TRANSCRIBING.
        auto &page = f->open(f->addEvent(event, {session(done ? "DONE" : "TRANSCRIBING")}));
        f->load();
        const QVariantMap card = page.summary();
        QCOMPARE(card.value("action").toString(), action);
        QCOMPARE(card.value("hasSummary").toBool(), summary);
        QCOMPARE(card.value("empty").toString(), empty);
        if (summary) {
            QCOMPARE(card.value("overview").toString(), QStringLiteral("All went well"));
            QCOMPARE(card.value("themes").toStringList(), (QStringList{"Budget", "7"}));
            QCOMPARE(card.value("todos").toStringList(), QStringList{"Book the hall"});
            QCOMPARE(card.value("highlights").toList().first().toMap().value("point").toString(),
                QStringLiteral("Launch moved"));
            // The card's time label is set whenever a summary is shown.
            QVERIFY(!card.value("at").toString().isEmpty());
        }
    }

    void summaryReadyAtTheThirdPoll()
    {
        auto &page = eventWithDoneSessions();
        // The fake service makes the summary ready only at the third poll.
        f->service().delaySummaries(3);
        bool done = false;
        auto running = askSummary(page, done);
        QTRY_COMPARE(f->toasts.message(), t("event_sum_started"));
        QVERIFY(page.summarizing());
        const qint64 start = f->clock->monotonicMs();
        poll(1);
        poll(2);
        QVERIFY(page.summarizing());
        poll(3); // the summary is there now
        QTRY_VERIFY(done);
        // Three polls at kSummaryPollMs each add up to 12000 ms, so each wait is 4000 ms.
        QCOMPARE(f->clock->monotonicMs() - start, qint64(12000));
        QVERIFY(!page.summarizing());
        QCOMPARE(lists(), 4); // three polls and the final load
        QVERIFY(page.summary().value("hasSummary").toBool());
    }

    void fortyUnchangedPollsEndSilently()
    {
        auto &page = eventWithDoneSessions();
        // The summary never arrives within the poll limit.
        f->service().delaySummaries(1000);
        bool done = false;
        auto running = askSummary(page, done);
        QTRY_COMPARE(f->toasts.message(), t("event_sum_started"));
        f->toasts.reset();
        for (int i = 1; i <= EventDetailScreenState::kSummaryPolls; ++i)
            poll(i);
        QTRY_VERIFY(done);
        QVERIFY(!page.summarizing());
        QCOMPARE(lists(), EventDetailScreenState::kSummaryPolls + 1);
        // Running out of polls ends the wait without any toast.
        QCOMPARE(f->toasts.message(), QString());
    }

    void failedRequest()
    {
        auto &page = eventWithDoneSessions();
        // The summarize POST fails, so an error toast shows and no wait starts. Only one sessions
        // list follows it.
        f->service().failNext("POST", "/api/events/*/summarize", 1, 500);
        awaitTask(page.askSummary());
        QCOMPARE(f->toasts.message(), t("err_generic"));
        QVERIFY(f->toasts.error());
        QVERIFY(!page.summarizing());
        QCOMPARE(lists(), 1);
    }

    void summaryChangedDuringTheRequestEndsAtTheFirstPoll()
    {
        // The service makes the summary at once, while the request is still
        // on its way back.
        auto &page = eventWithDoneSessions();
        bool done = false;
        auto running = askSummary(page, done);
        QTRY_COMPARE(f->toasts.message(), t("event_sum_started"));
        poll(1);
        QTRY_VERIFY(done);
        // One poll plus the final load.
        QCOMPARE(lists(), 2);
    }

    void summarizingKeepsThePagePolling()
    {
        auto &page = eventWithDoneSessions();
        f->service().delaySummaries(1000);
        auto running = page.askSummary();
        QTRY_COMPARE(f->toasts.message(), t("event_sum_started"));
        awaitTask(page.load());
        // A summary still being made keeps the reload armed even though no session is busy.
        QVERIFY(page.reloadArmed()); // no session is busy; the summary is
    }

    void closingThePageDuringTheWait()
    {
        auto &page = eventWithDoneSessions();
        f->service().delaySummaries(1000);
        auto running = page.askSummary();
        QTRY_COMPARE(f->toasts.message(), t("event_sum_started"));
        poll(1);
        f->toasts.reset();
        // The page goes away during the wait.
        f->tester.reset();
        f->page.reset();
        // Five poll periods pass with no further list and no toast, so the wait ended with the
        // page. The one list counted is the first poll.
        f->clock->advance(20000);
        FakeClock::drain();
        QCOMPARE(lists(), 1);
        QCOMPARE(f->toasts.message(), QString());
    }

    void taskBar()
    {
        // The to-dos are a padded string, a version with a non-breaking space, the number 5, and
        // "New one".
        const QString id = f->addEvent({{"kind", "EVENT"},
            {"summary",
                QJsonObject{
                    {"todos", QJsonArray{" Send   the REPORT ", QString("Send\u00A0the report"), 5, "New one"}}}}});
        f->service().addTask({{"text", "send the report"}, {"status", "TODO"}, {"eventId", id}});
        f->service().addTask({{"text", "5"}, {"status", "DONE"}, {"eventId", id}});
        auto &page = f->open(id);
        f->load();
        QVariantMap bar = page.taskBar();
        QVERIFY(bar.value("shown").toBool());
        // 3 of the 4 to-dos match existing tasks. Both variants of "send the report" match once
        // normalised, the non-breaking space counting as space, and 5 matches the task "5" even
        // though that task is DONE. "New one" is still new, so creating is allowed.
        QCOMPARE(bar.value("a").toInt(), 3);
        QCOMPARE(bar.value("b").toInt(), 4);
        QCOMPARE(bar.value("icon").toString(), QStringLiteral("add_task"));
        QVERIFY(bar.value("canCreate").toBool());
        QCOMPARE(bar.value("text").toString(), t("tasks_created_of", {{"a", 3}, {"b", 4}}));

        f->service().clearLog();
        // A cancelled create dialog makes no reload and shows no toast.
        f->dialogs->creates.enqueue(std::nullopt);
        awaitTask(page.createTasksFromTodos());
        QCOMPARE(f->loads(), 0);
        QCOMPARE(f->toasts.message(), QString());

        // The dialog reports 3 tasks created, which gives the "tasks created" toast with n = 3 and
        // one reload.
        f->dialogs->creates.enqueue(3);
        awaitTask(page.createTasksFromTodos());
        const auto &call = f->dialogs->createCalls.last();
        QCOMPARE(call.eventId, id);
        QCOMPARE(call.source, QStringLiteral("event"));
        // The dialog gets the to-dos as they were written, while the existing set it gets holds
        // the normalised texts.
        QCOMPARE(call.items,
            (QVariantList{QVariantMap{{"text", " Send   the REPORT "}},
                QVariantMap{{"text", QString("Send\u00A0the report")}}, QVariantMap{{"text", "5"}},
                QVariantMap{{"text", "New one"}}}));
        QCOMPARE(call.existing, (QSet<QString>{"send the report", "5"}));
        QCOMPARE(f->toasts.message(), t("tasks_created", {{"n", 3}}));
        QCOMPARE(f->loads(), 1);
    }

    void taskBarWhenEveryToDoIsATask()
    {
        const QString id = f->addEvent({{"kind", "MEETING"}, {"summary", QJsonObject{{"todos", QJsonArray{"A"}}}}});
        // " a " matches the only to-do "A", so every to-do is already a task. The icon changes and
        // creating is off.
        f->service().addTask({{"text", " a "}, {"status", "TODO"}, {"eventId", id}});
        auto &page = f->open(id, true);
        f->load();
        QCOMPARE(page.taskBar().value("icon").toString(), QStringLiteral("task_alt"));
        QVERIFY(!page.taskBar().value("canCreate").toBool());
    }

    void newTaskIsManualAndEmpty()
    {
        const QString id = f->addEvent({{"kind", "EVENT"}});
        auto &page = f->open(id);
        f->load();
        // A manual new task opens the create dialog with no items.
        awaitTask(page.newTask());
        QCOMPARE(f->dialogs->createCalls.size(), 1);
        QCOMPARE(f->dialogs->createCalls.first().eventId, id);
        QCOMPARE(f->dialogs->createCalls.first().source, QStringLiteral("manual"));
        QVERIFY(f->dialogs->createCalls.first().items.isEmpty());
    }

    void createTasksOfTheCardOpensTheTasksTab()
    {
        auto &page = eventWithDoneSessions({{"summary", kSummary}});
        // Only switches to the tasks tab: no dialog opens and no request is sent.
        page.showTasksTab();
        QCOMPARE(page.currentTab(), 2);
        QVERIFY(f->dialogs->createCalls.isEmpty());
        QCOMPARE(f->service().requestCount(), 0);
    }
};

QTEST_MAIN(TestEventSummary)
#include "tst_event_summary.moc"
